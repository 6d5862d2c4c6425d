/*
 * Tests each UTF-16 code unit against the fixed refused set by linear search, and strips those
 * units from text while keeping all others in order.
 */
#include "ui/name_characters.h"

#include <algorithm>

namespace halvex {

bool IsRefusedNameCharacter(QChar c)
{
    return std::find(kRefusedNameCharacters.begin(), kRefusedNameCharacters.end(), c.unicode()) !=
           kRefusedNameCharacters.end();
}

QString WithoutRefusedCharacters(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!IsRefusedNameCharacter(c)) {
            result.append(c);
        }
    }
    return result;
}

}  // namespace halvex
