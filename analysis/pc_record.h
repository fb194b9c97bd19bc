// A search result as the user's PC record in configuration syntax, ready to paste into the
// configuration file: the user's own record with the attributes, gear and auras of the result's key.
#pragma once

#include <string>

#include "analysis/attr_key.h"
#include "engine/records.h"

// The user's wish points, and amulet points when there are any, in configuration syntax.
std::string formatWishAmulet(const Player& player);

// "Attribute Result:", the role line, the wish and amulet text and the key's lines, then an empty line.
// The role line holds the role (with the growth of WU, XI and XIA), level, power, aura slots and
// attribute bonus; no alias, sides or weight.
void printResultHead(const AttrKey& key);
