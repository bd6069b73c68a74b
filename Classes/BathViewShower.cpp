// The shower head rinses the lather off (or is switched on and off by the
// child), and the towel dries the wet princess. Until they are built the
// shower head and the towel do nothing.

#include "BathView.h"

// Touch begins: the shower head rinses, or switches the shower on or off.
void BathView::touchShowerHead() {}

// Touch begins: the towel is picked once it is ready.
void BathView::pickTowel() {}

// Touch moves: the towel follows the finger and dries the body.
void BathView::moveTowel() {}

// Touch ends: a held towel goes back to the panel.
void BathView::putBackTowel() {}

// The end of an automatic rinse, 3.5 s after it began.
void BathView::showerDone() {}
