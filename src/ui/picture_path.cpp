#include "ui/picture_path.h"

#include <QCoreApplication>
#include <QDir>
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

QString ProgramFolder()
{
    return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

QString ChooseDataFolder(const QString& program_folder, bool program_folder_writable,
                         const QString& xdg_data_home, const QString& home)
{
    if (program_folder_writable) {
        return WithTrailingSlash(program_folder);
    }
    const bool usable_xdg = !xdg_data_home.isEmpty() && QDir::isAbsolutePath(xdg_data_home);
    const QString base = usable_xdg ? xdg_data_home : WithTrailingSlash(home) + ".local/share";
    return WithTrailingSlash(base) + QLatin1String(kDataSubfolder);
}

QString DataFolder(const QString& program_folder)
{
    const QFileInfo info(program_folder);
    const QString folder =
        ChooseDataFolder(program_folder, info.isDir() && info.isWritable(),
                         qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
    if (!QDir().mkpath(folder)) {
        return QString();
    }
    return folder;
}

}  // namespace halvex
