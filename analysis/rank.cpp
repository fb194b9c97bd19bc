#include "analysis/rank.h"

void cmdRank() {}
