// Every text of the program has a finished English translation in the
// embedded catalogue, and the Chinese catalogue changes no text.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <QXmlStreamReader>

namespace {

// Checks the catalogues at two levels: Linguist .ts files and the compiled .qm files loaded from
// the resources. ReadTs turns a .ts file into a list of messages. One test feeds it a file freshly
// extracted by lupdate and looks each message up through a QTranslator; another feeds it the
// English sources and inspects their type attributes. The Chinese test probes its .qm with two
// texts. The ZEV_ macros must be string literals supplied by the build.
struct Message
{
    QString strContext;
    QString strSource;
    QString strComment;
    bool bNumerus = false;
    // Stays empty for a finished translation, because Linguist writes the attribute just for
    // states such as unfinished, vanished or obsolete.
    QString strType; // the translation's type attribute ("unfinished", ...)
};

// The messages of a Linguist .ts file; false with the reason when it is not one.
bool ReadTs(const QString& path, QList<Message>& out, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open ") + path;
        return false;
    }
    QXmlStreamReader xml(&file);
    // Kept outside the message because a context names itself once, ahead of all its messages.
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("context")) {
                context.clear();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                // Starting afresh keeps a message without a comment or type from inheriting those
                // of the one before.
                m = Message();
                m.strContext = context;
                m.bNumerus = xml.attributes().value(QStringLiteral("numerus")) == QLatin1String("yes");
            } else if (name == QLatin1String("source")) {
                m.strSource = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                m.strComment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                m.strType = xml.attributes().value(QStringLiteral("type")).toString();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // Appended at the end tag, since comment and translation are child elements that are
            // read after the start tag.
            out.append(m);
        }
    }
    // atEnd() also becomes true on a parse error, so leaving the loop proves nothing by itself. On
    // failure, out may already hold the messages read before the error.
    if (xml.hasError()) {
        error = QStringLiteral("%1: %2 at line %3").arg(path, xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    return true;
}

QString Describe(const Message& m)
{
    return QStringLiteral("[%1] \"%2\"").arg(m.strContext, m.strSource);
}

} // namespace

class tst_EnglishCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void everyProgramText_hasFinishedEnglish();
    void englishSources_areFinishedAndWellFormed();
    void chineseCatalogue_translatesNothing();
};

void tst_EnglishCatalogue::everyProgramText_hasFinishedEnglish()
{
    const QString lupdate = QStringLiteral(ZEV_LUPDATE);
    if (lupdate.isEmpty() || !QFileInfo(lupdate).isExecutable())
        QSKIP("lupdate (Qt Linguist tools, package qttools5-dev-tools) is not installed: the program's "
              "texts cannot be extracted");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // lupdate merges into an existing .ts file; a new temporary folder ensures the list holds
    // current texts alone.
    const QString extracted = tmp.filePath(QStringLiteral("program.ts"));
    QStringList args{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                     QStringLiteral("-recursive")};
    // The folders arrive as one string: "a|b" becomes two arguments, relative to the working
    // directory set below.
    args += QStringLiteral(ZEV_SOURCE_FOLDERS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // -ts must follow the folders, because lupdate takes the names after it as output files.
    args << QStringLiteral("-ts") << extracted;
    QProcess run;
    run.setWorkingDirectory(QStringLiteral(ZEV_SOURCE_DIR));
    run.start(lupdate, args);
    QVERIFY(run.waitForFinished(120000));
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());

    QList<Message> texts;
    QString error;
    QVERIFY2(ReadTs(extracted, texts, error), qPrintable(error));
    // Without this check an empty extraction would leave nothing missing and the test would pass.
    QVERIFY2(!texts.isEmpty(), "lupdate found no text in the program");

    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/trans/EN.qm")));
    QStringList missing;
    for (const Message& m : texts) {
        // The byte arrays need names: translate() takes raw pointers, which must stay valid during
        // the call.
        const QByteArray context = m.strContext.toUtf8();
        const QByteArray source = m.strSource.toUtf8();
        const QByteArray comment = m.strComment.toUtf8();
        // A numerus message is asked for with count 1, others with -1, which means no count. An
        // empty result means the catalogue has no text for this context, source and comment.
        const QString english_text =
            english.translate(context.constData(), source.constData(),
                              m.strComment.isEmpty() ? nullptr : comment.constData(), m.bNumerus ? 1 : -1);
        if (english_text.isEmpty())
            missing << Describe(m);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 texts have no finished English in "
                                                          "resources/i18n/en (context = the class):\n")
                                               .arg(missing.size())
                                               .arg(texts.size()) +
                                           missing.join(QLatin1Char('\n'))));
}

void tst_EnglishCatalogue::englishSources_areFinishedAndWellFormed()
{
    const QDir dir(QStringLiteral(ZEV_SOURCE_DIR "/resources/i18n/en"));
    const QStringList files = dir.entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    QStringList faults;
    for (const QString& name : files) {
        QList<Message> messages;
        QString error;
        if (!ReadTs(dir.filePath(name), messages, error)) {
            faults << error;
            continue;
        }
        // Any type attribute counts as a fault, so vanished and obsolete entries fail as well as
        // unfinished ones.
        for (const Message& m : messages)
            if (!m.strType.isEmpty())
                faults << QStringLiteral("%1: %2 is %3").arg(name, Describe(m), m.strType);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_EnglishCatalogue::chineseCatalogue_translatesNothing()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/trans/CH.qm")));
    // An empty result is the wanted one: Qt then falls back to the source text, which is already
    // Chinese.
    QVERIFY(chinese.translate("CDlgZEV", "试验采集").isEmpty());
    QVERIFY(chinese.translate("CDlgZEV", "中文").isEmpty());
}

QTEST_MAIN(tst_EnglishCatalogue)
#include "tst_english_catalogue.moc"
