/*
 * Rotates "abc" to "bca"; the early return keeps substr(1) from throwing on empty text.
 */
#include "drill/title_ticker.h"

namespace drill {

TText RotateTitle(TTextView text) {
    if (text.size() < 2) {
        return TText(text);
    }
    TText rotated(text.substr(1));
    rotated.push_back(text.front());
    return rotated;
}

} // namespace drill
