#pragma once
// Test helper: replace or remove one value deep inside a JSON document, addressed like
// {"profiles", "1", "button_map", "3"} (numbers index arrays).

#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace halvex::testing {

inline QJsonValue Edited(const QJsonValue& node, QStringList path, const std::optional<QJsonValue>& value) {
    const QString head = path.takeFirst();
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        const int index = head.toInt();
        if (path.isEmpty()) {
            if (value) array[index] = *value; else array.removeAt(index);
        } else {
            array[index] = Edited(array[index], path, value);
        }
        return array;
    }
    QJsonObject object = node.toObject();
    if (path.isEmpty()) {
        if (value) object[head] = *value; else object.remove(head);
    } else {
        object[head] = Edited(object[head], path, value);
    }
    return object;
}

// value empty: remove the key or element.
inline QJsonObject Edit(const QJsonObject& root, const QStringList& path, const std::optional<QJsonValue>& value) {
    return Edited(root, path, value).toObject();
}

}  // namespace halvex::testing
