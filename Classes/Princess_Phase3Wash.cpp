// The lather, the shower and the towel that wash a mask off and dry the
// princess. Not built yet: each operation does nothing.

#include "Princess_Phase3.h"

void Princess_Phase3::setSoundON() {}
void Princess_Phase3::pickTowel() {}
bool Princess_Phase3::pickShower() { return false; }
void Princess_Phase3::carryTowel() {}
void Princess_Phase3::carryShower() {}
void Princess_Phase3::putBackShower() {}
void Princess_Phase3::putBackTowel() {}
