/*
 * For a threshold T, builds a three-state chain whose state s stands at level T - s. Each step
 * makes up to four attempts at falling levels and earns payouts, and the chain's long-run shares
 * then weight its costs and payouts. bestThreshold scans the thresholds and keeps the most
 * profitable.
 */
#include "analysis/profit_model.h"

namespace {

constexpr int kAttempts = 4;  // a step tries the levels v, v - 1, v - 2 and v - 3
constexpr double kPayoutCost = 10.25;

}  // namespace

LevelChain levelChain(const LevelRow table[97], int threshold, int rankSquare) {
    LevelChain chain{};
    for (int s = 0; s < 3; ++s) {
        const int v = threshold - s;
        for (int k = 0; k <= kAttempts; ++k) {
            // The first k attempts fail; attempt k + 1 succeeds, or for k = 4 every attempt failed.
            double q = 1.0;
            // For k = 2 this gives (1 - r[v]) (1 - r[v-1]) r[v-2].
            for (int m = 0; m < k; ++m) q *= 1 - table[v - m].rate[LevelRow::kAverage];
            if (k < kAttempts) q *= table[v - k].rate[LevelRow::kAverage];

            // Each attempt costs 5 AP.
            double cost = 5 * (k + 1);
            int payout = 0;
            // d runs from 4 down to -2. With s = 0 and k = 0, d goes 4, 1, -2: two payouts, and
            // the next state is 2. With s = 2 and k = 2, d is 0: no payout, and the next state is
            // 0.
            int d = 4 - s - k;
            while (d >= 1) {
                payout += (threshold + d) * (rankSquare + 50) + 400 * rankSquare;
                cost += kPayoutCost;
                d -= 3;
            }
            const int next = -d;
            chain.p[s][next] += q;
            chain.cost[s][next] += q * cost;
            chain.payout[s][next] += q * payout;
        }
    }
    const double(*P)[3] = chain.p;
    // These are the unnormalised stationary weights of the 3x3 chain, normalised by their sum
    // below.
    double w0 = P[1][0] * P[2][1] + (P[2][0] * P[1][2] + P[1][0] * P[2][0]);
    double w1 = P[2][1] * P[0][2] + (P[2][0] * P[0][1] + P[2][1] * P[0][1]);
    double w2 = P[0][2] * P[1][0] + (P[0][1] * P[1][2] + P[1][2] * P[0][2]);
    double sum = (w0 + w1) + w2;
    chain.pi[0] = w0 / sum;
    chain.pi[1] = w1 / sum;
    chain.pi[2] = w2 / sum;
    return chain;
}

double levelProfit(const LevelRow table[97], int threshold, int rankSquare) {
    LevelChain chain = levelChain(table, threshold, rankSquare);
    double cost = 0, payout = 0;
    for (int s = 0; s < 3; ++s)
        for (int next = 0; next < 3; ++next) {
            cost += chain.cost[s][next] * chain.pi[s];
            payout += chain.payout[s][next] * chain.pi[s];
        }
    // Payout per AP, scaled to 100 AP.
    return payout * (100 / cost);
}

AttrScore bestThreshold(const LevelRow table[97], int first, int last, int rankSquare) {
    AttrScore best{0, 0};
    // The first threshold tried is first + 6, so each chain reads rows T - 5 .. T, which all lie
    // inside the computed rows.
    if (last < first + 6) return best;
    for (int t = first + 6; t <= last; ++t) {
        double profit = levelProfit(table, t, rankSquare);
        // Strictly greater: of two equal profits the lower threshold stays.
        if (profit > best.primary) best = {profit, static_cast<double>(t)};
    }
    return best;
}
