/*
 * Points the search's allocation function at calloc until a test replaces it.
 */
#include "analysis/search_memory.h"

void* (*searchAllocate)(size_t count, size_t size) = calloc;
