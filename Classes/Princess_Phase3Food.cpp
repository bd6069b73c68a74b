// Feeding the princess at the tea party (step 5). Not built yet: each
// operation does nothing.

#include "Princess_Phase3.h"

void Princess_Phase3::eatingExpression() {}
void Princess_Phase3::soundFood() {}
void Princess_Phase3::Touch_Enable() {}
void Princess_Phase3::pickFoodPiece() {}
void Princess_Phase3::carryFoodPiece() {}
void Princess_Phase3::putBackFoodPiece() {}
