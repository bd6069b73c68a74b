// The washing tools: a shampoo bottle dragged to the head pours and the hair
// is rubbed into lather; a soap rubbed over the body fills four layers of
// bubbles. Until they are built the tools stay on the panel.

#include "BathView.h"

// Touch begins: for i = 1, 2, 3 shampoo i, then soap i.
void BathView::pickShampooOrSoap() {}

// Touch moves: the bottle follows the finger, pours over the head, and the
// hair is rubbed.
void BathView::moveShampoo() {}

// Touch moves: the soap follows the finger and is rubbed over the body.
void BathView::moveSoap() {}

// Touch ends: a held bottle or soap goes back to the panel.
void BathView::putBackShampooAndSoap() {}
