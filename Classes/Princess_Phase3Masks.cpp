// The hair and face masks and the clock that lets them set: steps 2 and 3 of
// the spa. Not built yet: each operation does nothing.

#include "Princess_Phase3.h"

void Princess_Phase3::hairView() {}
void Princess_Phase3::faceView() {}
void Princess_Phase3::hairOnMaskRun() {}
void Princess_Phase3::faceOnMaskRun() {}
void Princess_Phase3::clockRun() {}
void Princess_Phase3::clockStop() {}
void Princess_Phase3::pickHairButton(int) {}
void Princess_Phase3::pickFaceButton(int) {}
void Princess_Phase3::dragHairBrush() {}
void Princess_Phase3::dragFaceBrush() {}
void Princess_Phase3::putBackHairBrush() {}
void Princess_Phase3::putBackFaceBrush() {}
