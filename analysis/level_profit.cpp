#include "analysis/level_profit.h"

void cmdAl() {}
