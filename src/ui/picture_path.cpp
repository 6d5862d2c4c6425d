/*
 * Builds picture paths as program folder, resource folder, language folder and normalised relative
 * name. It falls back to the shared folder only when the language copy is absent.
 */
#include "ui/picture_path.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace halvex {

QString NormaliseRelativeName(const QString& relative)
{
    QString name = relative;
    name.replace(u'\\', u'/');
    return name.toLower();
}

QString WithTrailingSlash(const QString& folder)
{
    QString result = folder;
    result.replace(u'\\', u'/');
    // Any number of trailing slashes collapse to one: "res//" and "res" both give "res/".
    while (result.endsWith(u'/')) {
        result.chop(1);
    }
    return result + u'/';
}

QString LanguagePath(const QString& program_folder, const QString& language_folder,
                     const QString& relative)
{
    return WithTrailingSlash(program_folder) + QLatin1String(kResourceFolder) +
           WithTrailingSlash(language_folder) + NormaliseRelativeName(relative);
}

QString ResolvePicturePath(const QString& program_folder, const QString& language_folder,
                           const QString& relative)
{
    const QString own = LanguagePath(program_folder, language_folder, relative);
    if (QFileInfo::exists(own)) return own;
    const QString shared = LanguagePath(program_folder, QLatin1String(kSharedPictureFolder), relative);
    return QFileInfo::exists(shared) ? shared : own;
}

QString ProgramFolder()
{
    // Command-line programs run without an application object.
    if (QCoreApplication::instance() == nullptr) {
        // The executable is found through the /proc/self/exe link, and the folder it points into
        // is taken.
        return WithTrailingSlash(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    }
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

}  // namespace halvex
