// What the commands against the configured opponents check first: each check prints why there is
// nothing to fight and returns false, or returns true.
#pragma once

bool haveNpcData();
bool havePcData();

// As havePcData, and false too when defender mode asks for a side that no configured PC takes.
bool havePcDataForDefMode();
