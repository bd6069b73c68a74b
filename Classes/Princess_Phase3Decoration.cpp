// The decoration panel of the tea party: hanging lights, table decorations
// and foods (step 4). Not built yet: each operation does nothing.

#include "Princess_Phase3.h"

void Princess_Phase3::decorationView() {}
void Princess_Phase3::chooseDecoration(int) {}
