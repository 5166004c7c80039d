#pragma once

namespace sorobina {

class LabelButton;

// Makes a label used as a button press as a button does: a left click (pressed and released
// over it), and Return, Enter or Space while it has the focus, emit its activated(). Its border
// thickens while it has the focus, as the focus shows on a button.
void MakePressable(LabelButton& button);

} // namespace sorobina
