// servicecode: the two service access codes of the current hour (or of a given
// one) for an instrument's service key.
//
//   servicecode [--key-file FILE] [--at "yyyy-MM-dd hh"]
//
// The key is read from FILE (the instrument's "Service.ini": [Service] Key=...)
// or, without --key-file, from the first line of standard input, so that it
// never appears in the process list or the shell history.
#include "CClock.h"
#include "CServiceCode.h"

#include <QDateTime>
#include <QSettings>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: servicecode [--key-file FILE] [--at \"yyyy-MM-dd hh\"]\n"
                         "       without --key-file the key is read from the first line of standard input\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QString keyFile;
    QDateTime at = ZevNow();
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--key-file") && i + 1 < argc) {
            keyFile = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--at") && i + 1 < argc) {
            at = QDateTime::fromString(QString::fromLocal8Bit(argv[++i]), QStringLiteral("yyyy-MM-dd hh"));
            if (!at.isValid())
                return usage();
        } else {
            return usage();
        }
    }

    QByteArray key;
    if (!keyFile.isEmpty()) {
        QSettings settings(keyFile, QSettings::IniFormat);
        key = settings.value(QStringLiteral("Service/Key")).toString().toUtf8();
    } else {
        std::string line;
        std::getline(std::cin, line);
        key = QByteArray::fromStdString(line).trimmed();
    }
    if (key.size() < 8) {
        std::fprintf(stderr, "servicecode: no service key (at least 8 bytes)\n");
        return 1;
    }

    const QString one = CServiceCode::Code(key, at, 1);
    const QString two = CServiceCode::Code(key, at, 2);
    QTextStream out(stdout);
    out << at.toString(QStringLiteral("yyyy-MM-dd hh")) << ":00-" << at.toString(QStringLiteral("hh"))
        << ":59\n";
    out << "code 1: " << one << "\n";
    out << "code 2: " << two << "\n";
    return 0;
}
