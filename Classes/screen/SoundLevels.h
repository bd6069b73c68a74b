#pragma once
// The sound levels that follow the shared sound switch `music`, set by every
// screen that obeys it when it is built (the title screen, the settings panel).

// `music` non-zero: effects volume 1, background-music volume 0.3; zero: both 0.
void setSoundLevelsFromMusic();
