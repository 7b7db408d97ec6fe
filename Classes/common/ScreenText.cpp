/*
 * Turns a label white with a coloured outline; null is ignored.
 */
#include "common/ScreenText.h"

using namespace engine;

void screen_text::style(Label* label) {
    if (!label) return;
    label->setTextColor(Color4B::WHITE);
    label->enableOutline(kOutline, kOutlineWidth);
}
