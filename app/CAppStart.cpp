#include "CAppStart.h"

#include "CDemoRunner.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTranslator>

#include <cstdio>
#include <memory>

#include <malloc.h>

namespace CAppStart {

void PrepareToolkit()
{
    QCoreApplication::addLibraryPath(QStringLiteral("./plugins"));
    // The forms and point sizes were laid out for the instrument's window
    // server, which draws one point as one pixel. Qt's platforms take 96 dots
    // per inch or more, which makes every text a third too large for its
    // widget; the screens read the setting once, when they are made, so it is
    // set before the application object. A value the user set stands.
    if (!qEnvironmentVariableIsSet("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", QByteArray("72"));
    if (QTextCodec* gb = QTextCodec::codecForName("GB2312"))
        QTextCodec::setCodecForLocale(gb);
}

void ApplyEnvironment()
{
    const QString root = qEnvironmentVariable("ZEV_ROOT");
    if (root.isEmpty())
        return;
    CPaths::SetRoot(root);
    if (CPaths::Root() == QLatin1String("/"))
        return;
    // The demo's own tools: nothing the program runs may change the machine
    // the demo runs on. Their log lies in the demo folder, beside the root.
    // Start-up runs this before any thread that could hold the runner.
    static std::unique_ptr<CDemoRunner> demoRunner;
    CCommandRunner::Set(nullptr);
    demoRunner.reset(new CDemoRunner(CPaths::Root(), QFileInfo(CPaths::Root()).absolutePath() +
                                                         QStringLiteral("/commands.log")));
    CCommandRunner::Set(demoRunner.get());
    std::printf("demo: the instrument's system commands are simulated, see %s\n",
                QFile::encodeName(demoRunner->LogPath()).constData());
    std::fflush(stdout);
}

QStringList ProgramArguments(const QStringList& applicationArguments)
{
    QStringList args = applicationArguments.mid(1);
    args.removeAll(QStringLiteral("-qws"));
    return args;
}

bool HandleOptions(const QStringList& arguments)
{
    std::printf("******%d*******\n", int(arguments.size()));
    if (arguments.isEmpty()) {
        std::fflush(stdout);
        return false;
    }
    const QString first = arguments.first();
    std::printf("%s", first.toLocal8Bit().constData());
    if (first.trimmed() != QLatin1String("-10")) {
        std::fflush(stdout);
        return false;
    }
    std::printf("\n1010101010\n\n");
    std::printf("102222\n");
    gCtrlInfo.SaveVarFile();
    std::printf("1033333\n");
    std::fflush(stdout);
    return true;
}

int SelectLanguage()
{
    gLanguage = QFile::exists(CPaths::BesideApp(QStringLiteral("EN.lan"))) ? 1 : 0;
    return gLanguage;
}

bool LoadCatalogue()
{
    if (!gTor) {
        gTor = new QTranslator;
        QCoreApplication::installTranslator(gTor);
    }
    const QString catalogue =
        gLanguage == 1 ? QStringLiteral(":/trans/EN.qm") : QStringLiteral(":/trans/CH.qm");
    const bool ok = gTor->load(catalogue, QString(), QString(), QString());
    // A translator that loaded anew is looked at again only after it is
    // installed again: the screens' LanguageChange follows from that.
    QCoreApplication::removeTranslator(gTor);
    QCoreApplication::installTranslator(gTor);
    return ok;
}

void LimitHeap()
{
    // A test's store and its copies are vectors of a megabyte or more.
    // glibc raises its mmap threshold past every such block that is freed,
    // so that later ones come from the threads' heaps and stay resident
    // after they are freed; a fixed threshold gives them back.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

} // namespace CAppStart
