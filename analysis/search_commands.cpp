#include "analysis/search.h"

void cmdAnpc() {}
void cmdApc() {}
