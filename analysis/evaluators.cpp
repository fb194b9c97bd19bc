#include "analysis/evaluators.h"

// An evaluator without a win rate or a profit shows none on the progress line.
double AttrEval::getWinRate(const AttrScore&) const {
    return -1.0;
}
double AttrEval::getProfit(const AttrScore&) const {
    return -1.0;
}
