// An opponent named on the command line: NPC <n> | PC <n> | PC <alias> | <NPCType> <Level> <PrefixCount>.
#pragma once

#include "engine/records.h"

// Takes the next tokens of the current command line and prepares the opponent into stat. False when
// they do not form an opponent (stat is then unchanged); prints only "Cannot find PC with alias %s".
bool readEnemy(BStat& stat);
