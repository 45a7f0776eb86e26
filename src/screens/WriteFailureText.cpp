/*
 * Turns a failed file write into a Portuguese sentence for the user. reason first asks obstacle
 * what the file system shows now, and only then looks at the writer's own text.
 */
#include "screens/WriteFailureText.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace est03 {

namespace {

bool writable(const QString& path)
{
    // access tests the real user's rights and needs the name in the file system's encoding.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

QString WriteFailureText::obstacle(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    // The checks run from the general to the particular, so the first sentence returned names the
    // outermost cause: a missing folder is reported as missing, not as lacking permission.
    if (file.isDir())
        return QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(QDir::toNativeSeparators(path));
    if (!QFileInfo(file.absolutePath()).isDir())
        return QStringLiteral("A pasta \"%1\" não existe.").arg(folder);
    if (!writable(file.absolutePath()))
        return QStringLiteral("Sem permissão para gravar na pasta \"%1\".").arg(folder);
    // This catches what exists but is neither folder nor regular file, such as a device or a pipe.
    if (file.exists() && !file.isFile())
        return QStringLiteral("\"%1\" não é um arquivo comum e não pode ser substituído por um relatório.")
            .arg(QDir::toNativeSeparators(path));
    if (file.exists() && !writable(path))
        return QStringLiteral("Sem permissão para substituir o arquivo \"%1\".").arg(QDir::toNativeSeparators(path));
    return QString();
}

QString WriteFailureText::reason(const QString& path, const QString& technical)
{
    if (const QString found = obstacle(path); !found.isEmpty())
        return found;
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    // These are the English system error texts; a message in another language falls through to the
    // general sentence below.
    if (technical.contains(QLatin1String("No space left")) || technical.contains(QLatin1String("File too large"))
        || technical.contains(QLatin1String("Disk quota")))
        return QStringLiteral("Não há espaço no disco para gravar o arquivo em \"%1\".").arg(folder);
    return QStringLiteral("O arquivo não pôde ser gravado (%1).").arg(technical);
}

} // namespace est03
