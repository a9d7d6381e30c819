/*
 * Builds the settings object, puts its fields to their defaults, and supplies fonts, model and
 * version texts, file checks and the welcome lines. The constructor sets the text codec, version
 * and folder names first, since SetDefault then creates the data folder from them; the standards
 * catalogue comes last. Fonts and version texts are derived from global edition and language
 * switches, so they reflect those values at the time of the call. Test slots are reached through
 * two member-function hooks that may still be unset.
 */
#include "CDoc.h"

#include "CAtomicWrite.h"
#include "CGlobals.h"
#include "CPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextCodec>

#include <algorithm>

namespace {

// Set once the first test object exists (see AttachTestSlots); constant-initialised.
struct
{
    // Null before any constructor runs, so a document built ahead of main can test the pointers
    // whatever the order of static initialisation.
    void (CDoc::*clear)() = nullptr;
    void (CDoc::*reset)() = nullptr;
} gTestSlots;

// The maker's upload server until the user picks another; a setting kept in
// every per-test settings file.
const char* const kDefaultServerIP = "192.168.1.10";
const char* const kDefaultServerPort = "5005";

// The instrument's own font; on other hosts a Chinese-capable installed font
// draws in its place.
const char* const kFontFamily = "yaheikr";
const char* const kFontSubstitute = "WenQuanYi Micro Hei";

// Looks the text up in the "QObject" context and gives back the source text when there is no
// translation.
QString trQ(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

void CDoc::SetTestSlotHooks(TestSlotHooks hooks)
{
    gTestSlots.clear = hooks.clear;
    gTestSlots.reset = hooks.reset;
}

CDoc::CDoc()
    : m_nCurExp(0), m_nSendMode(0), m_nConnState(-1), m_nPairState(-1), m_nLinkState(-1), m_nGpsState(-1),
      m_nCardState(-1), m_nAssistState(0), m_nAssistRun(0), m_bWifiJoined(false), m_bPhoneLinked(false),
      m_bPhotoMode(false), m_bFinishUpload(false), m_bShowPile(true), m_bShowID(true), m_bShowExp(true),
      m_bShowWarn(true), m_bShowGPRS(false), m_bShowKongZai(true), m_bShowHeZai(true), m_bShowYouYa(true),
      m_nLight(9), m_pSock(nullptr), m_fLongitude(0.0f), m_fLatitude(0.0f), m_nLayout0(30), m_nLayout1(50),
      m_nLayout2(70), m_nLayout3(30), m_nLayout4(60), m_nLayout5(70), m_nInfoIndex(0), m_bBigLayout(0),
      m_nShowType(0), m_bShowLog(false), m_bShowBattery(true), m_bReturnToStart(true),
      m_nSensorNum(SENSORNUM), m_bSensing(false), m_bFirstLink(true), m_bUpDlg(false), m_bAllowShown(false),
      m_bComFlag(false), m_bBiaoDing(false), m_nBDChannel(0), m_nBDKind(0), m_bAutoRecover(false),
      m_bPrint(false)
{
    // Covers the full arrays, because SetDefault fills just the columns in use; the rest stay
    // hidden with order 0.
    for (int i = 0; i < ZEV_MAX_DETAILCOLS; ++i) {
        m_bColShow[i] = false;
        m_nColOrder[i] = 0;
    }

    // Texts of files, frames and C strings are GB2312 on the instrument.
    if (QTextCodec* gb = QTextCodec::codecForName("GB2312"))
        QTextCodec::setCodecForLocale(gb);

    m_bPrint = false;
    if (gTestSlots.clear)
        (this->*gTestSlots.clear)();

    m_strHardVer = QStringLiteral("1.0");
    // Called for the fields it sets, not for its return value. It also copies gbDebug into
    // m_bPrint, replacing the false assigned above.
    GetSoftVer();

    m_bBigLayout = 0;

    m_strDataFolder = QStringLiteral("ZEV-FILE");
    m_strFileExt = QStringLiteral(".org");
    m_strSpare.clear();
    m_strPublicIni = QStringLiteral("ZEVSetU.ini");
    m_strSensorFolder = QStringLiteral("SensorPara");
    m_strQianFolder = QStringLiteral("QianPara");
    m_strBiaoDingFolder = QStringLiteral("BiaoDingPara");
    m_strDebugFolder = QStringLiteral("[VKT-BREVANTO]");
    // CPaths knows the program folder from /proc/self/exe even while the
    // document is being built before main, so this never lands at "/".
    m_strDataPath = GetExePath() + QLatin1Char('/') + m_strDataFolder;

    m_nLight = 9;
    m_bFirstLink = true;
    m_nCurExp = 0;
    m_nShowType = 0;

    // Must follow the assignment of m_strDataPath, because SetDefault creates that folder.
    SetDefault();

    m_bSensing = false;
    m_nSensorNum = SENSORNUM;

    InitGuiFan();

    m_pSock = nullptr;
}

CDoc::~CDoc() = default;

// Puts the options back to their defaults and can be called again later. The assignments here
// leave m_nCurExp, m_nLight, m_bBigLayout and the version texts as they are.
void CDoc::SetDefault()
{
    if (gTestSlots.reset)
        (this->*gTestSlots.reset)();

    SetFont();

    m_nLayout0 = 30;
    m_nLayout1 = 50;
    m_nLayout2 = 70;
    m_nLayout3 = 30;
    m_nLayout4 = 60;
    m_nLayout5 = 70;

    CAtomicWrite::MakeDir(m_strDataPath);

    m_nSendMode = 0;
    m_nConnState = -1;
    m_nPairState = -1;
    m_nLinkState = -1;
    m_nGpsState = -1;
    m_nCardState = -1;
    m_strServerIP = QString::fromLatin1(kDefaultServerIP);
    m_strServerPort = QString::fromLatin1(kDefaultServerPort);

    m_fLongitude = 0.0f;
    m_fLatitude = 0.0f;
    m_nInfoIndex = 0;
    m_nShowType = 0;

    // The column options hold at most 23 columns, whatever DETAILCOLS says.
    const int cols = qBound(0, DETAILCOLS, ZEV_MAX_DETAILCOLS);
    for (int i = 0; i < cols; ++i) {
        // Order numbers start at 1, so column 0 gets 1 and column 22 gets 23. Columns beyond the
        // count are not touched.
        m_bColShow[i] = true;
        m_nColOrder[i] = i + 1;
    }

    m_nSensorNum = SENSORNUM;

    m_bShowPile = true;
    m_bShowID = true;
    m_bShowExp = true;
    m_bShowWarn = true;
    m_bShowGPRS = false;
    m_bShowKongZai = true;
    m_bShowHeZai = true;
    m_bShowYouYa = true;
    m_bShowLog = false;
    m_bShowBattery = true;
    m_bReturnToStart = true;
    m_bSensing = false;
    m_bFirstLink = true;
    m_bUpDlg = false;
    m_bAllowShown = false;
    m_bComFlag = false;
    m_bBiaoDing = false;
    m_nBDChannel = 0;
    m_nBDKind = 0;
    m_bAutoRecover = false;
}

// Rebuilds the seven fonts from gLanguage and m_bBigLayout; after either changes, it has to run
// again. The substitute is looked up first so that repeated calls do not add it twice.
void CDoc::SetFont()
{
    // Chinese texts must draw on hosts without the instrument's own font.
    if (!QFont::substitutes(QString::fromLatin1(kFontFamily))
             .contains(QString::fromLatin1(kFontSubstitute), Qt::CaseInsensitive))
        QFont::insertSubstitution(QString::fromLatin1(kFontFamily), QString::fromLatin1(kFontSubstitute));

    int sizes[7] = {17, 22, 22, 15, 16, 13, 12};
    // Language 1 takes precedence: its sizes apply even when the big layout is on.
    if (gLanguage == 1) {
        const int en[7] = {15, 17, 17, 15, 16, 13, 12};
        std::copy(en, en + 7, sizes);
    } else if (m_bBigLayout) {
        const int big[7] = {17, 26, 26, 16, 16, 13, 12};
        std::copy(big, big + 7, sizes);
    }
    QFont* fonts[7] = {&m_font1, &m_font2, &m_font3, &m_font4, &m_font5, &m_font6, &m_font7};
    for (int i = 0; i < 7; ++i)
        *fonts[i] = QFont(QString::fromLatin1(kFontFamily), sizes[i], 50, false);
}

// Composes the version text from a fixed number and one letter per active switch, in a fixed
// order. With gGPRSType 1, gGPRSHead 2, gbAllow and gbDebug set and gbZhuaBao clear, the result is
// "2.2.81101-SWGQD". It is more than a getter: it also sets the model, the settings-file version,
// m_nSendMode and m_bPrint.
QString CDoc::GetSoftVer()
{
    if (SENSORNUM == 8)
        m_strModel = gSoftwareType == 1 ? QStringLiteral("ZO5Z") : QStringLiteral("ZU5V");
    else
        m_strModel = QStringLiteral("VO5V");

    // Any call resets the send mode, so a mode chosen earlier has to be set again afterwards.
    m_nSendMode = 0;
    m_strIniVer = QStringLiteral("1.1.1");

    QString ver = QStringLiteral("2.2.") + QStringLiteral("8") + QStringLiteral("1101-S");
    switch (gGPRSType) {
    case 0:
        ver += QLatin1Char('B');
        break;
    case 1:
        ver += QLatin1Char('W');
        break;
    case 2:
        ver += QLatin1Char('T');
        break;
    default:
        break;
    }
    if (gGPRSHead == 1)
        ver += QLatin1Char('C');
    else if (gGPRSHead == 2)
        ver += QLatin1Char('G');
    if (gbAllow)
        ver += QLatin1Char('Q');
    if (gbZhuaBao)
        ver += QLatin1Char('Z');
    if (gbDebug)
        ver += QLatin1Char('D');
    m_strSoftVer = ver;

    m_bPrint = gbDebug;
    return m_strSoftVer;
}

QString CDoc::GetExePath()
{
    return CPaths::AppDir();
}

// A folder counts as existing too, and a link counts if its target exists.
bool CDoc::CheckFileExist(QString path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool CDoc::DeleteDirectory(QFileInfo info)
{
    // A link is removed as a link: following it would delete whatever it
    // points at, possibly outside the data directory.
    if (info.isSymLink() || !info.isDir()) {
        // exists() follows a link and is false for one whose target is gone, so isSymLink() is
        // asked as well; otherwise a dangling link would be left behind and reported as deleted. A
        // path that is not there at all counts as success.
        if (!info.exists() && !info.isSymLink())
            return true;
        return QFile::remove(info.absoluteFilePath());
    }
    QDir dir(info.absoluteFilePath());
    bool ok = true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // Goes on after a failure, so as much as possible is removed while the result still turns
    // false.
    for (const QFileInfo& entry : entries)
        ok = DeleteDirectory(entry) && ok;
    // rmdir removes empty folders only, so it fails by itself if an entry above could not be
    // deleted.
    return dir.rmdir(dir.absolutePath()) && ok;
}

// Replaces the information lines with three start texts and sets the index back to the first. They
// are translated at the time of the call, so a later language change does not alter them.
void CDoc::SetInitBasicInfo()
{
    m_vecInfo.clear();
    m_vecInfo.append(trQ("欢迎使用ZEV"));
    m_vecInfo.append(trQ("Brevanto"));
    m_vecInfo.append(trQ("Brevanto"));
    m_nInfoIndex = 0;
}
