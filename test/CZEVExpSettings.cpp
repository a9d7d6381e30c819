#include "CZEVExp.h"

#include "CAtomicWrite.h"
#include "CDoc.h"
#include "CGlobals.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

// The per-test settings file "ZEVSetU" + slot + ".ini" and the upload-server
// address book "TSAdress.ini", both beside the executable. Both are replaced
// as a whole (written aside, synced, renamed over), so a power cut leaves the
// old or the new file, never a mixture.

namespace {

const int kStreamVersion = 7;  // QDataStream::Qt_4_3
const int kEntryMinBytes = 28; // an address-book entry with an empty name

QString iniPath(int slot)
{
    return gCtrlInfo.GetExePath() + QStringLiteral("/ZEVSetU") + QString::number(slot) +
           QStringLiteral(".ini");
}

QString addressPath()
{
    return gCtrlInfo.GetExePath() + QStringLiteral("/TSAdress.ini");
}

// Items 2-13 of the settings file, after the version text.
struct CIniItems
{
    CSetBasic basic;
    CSetInit init;
    CSetData data;
    CSetSensor sensor;
    CSetBeep beep;
    CSetDisplay display;
    CSetGPRS gprs;
    CExpPara para;
    QString serverIP;
    QString serverPort;
    qint8 addr = 0;
    bool simulate = false;
};

void readItems(QDataStream& in, CSetBasic& basic, CSetInit& init, CSetData& data, CSetSensor& sensor,
               CSetBeep& beep, CSetDisplay& display, CSetGPRS& gprs, CExpPara& para, QString& serverIP,
               QString& serverPort, qint8& addr, bool& simulate)
{
    basic.Open(in);
    init.Open(in);
    data.Open(in);
    sensor.Open(in);
    beep.Open(in);
    display.Open(in);
    gprs.Open(in);
    para.Open(in);
    in >> serverIP >> serverPort >> addr >> simulate;
}

// The book as stored: tag "1.2", count, selection, the entries.
bool parseAddressBook(const QByteArray& bytes, QVector<sTSAddress>& list, qint32& selected, bool& tagOk)
{
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    QString tag;
    in >> tag;
    tagOk = in.status() == QDataStream::Ok && tag == QLatin1String("1.2");
    if (!tagOk)
        return false;
    qint32 count = 0;
    in >> count >> selected;
    if (in.status() != QDataStream::Ok || count < 0)
        return false;
    // The count comes from the file: no more entries than its bytes can hold.
    if (qint64(count) * kEntryMinBytes > bytes.size() - in.device()->pos())
        return false;
    for (qint32 i = 0; i < count; ++i) {
        quint32 len = 0;
        in >> len;
        sTSAddress e;
        if (len != 0xFFFFFFFFu) {
            // UTF-16 names have an even byte count that lies within the file.
            if ((len & 1u) || qint64(len) > bytes.size() - in.device()->pos())
                return false;
            QByteArray raw(int(len), '\0');
            if (in.readRawData(raw.data(), int(len)) != int(len))
                return false;
            // Empty, not null: a byte count of 0 is written back as 0, never
            // as the null marker.
            QString name(QLatin1String(""));
            for (int k = 0; k + 1 < raw.size(); k += 2)
                name += QChar(ushort((uchar(raw.at(k)) << 8) | uchar(raw.at(k + 1))));
            e.strName = name;
        }
        qint32 v[6] = {0, 0, 0, 0, 0, 0};
        for (qint32& x : v)
            in >> x;
        if (in.status() != QDataStream::Ok)
            return false;
        for (int k = 0; k < 4; ++k)
            e.nIP[k] = v[k];
        e.nPort = v[4];
        e.nProtocol = v[5];
        list.append(e);
    }
    return true;
}

} // namespace

int CZEVExp::SaveINIFile()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << gCtrlInfo.m_strIniVer;
        m_SetBasic.Save(out);
        m_SetInit.Save(out);
        m_SetData.Save(out);
        m_SetSensor.Save(out);
        m_SetBeep.Save(out);
        m_SetDisplay.Save(out);
        m_SetGPRS.Save(out);
        {
            QMutexLocker para(&m_ParaMutex);
            m_ExpPara.Save(out);
        }
        out << gCtrlInfo.m_strServerIP << gCtrlInfo.m_strServerPort;
        out << qint8(m_byAddr) << m_bSimulate;
    }
    const bool ok = CAtomicWrite::Write(iniPath(m_nID), bytes);
    SaveTSAdressINI();
    return ok ? 1 : 0;
}

int CZEVExp::OpenINIFile(int n)
{
    gCtrlInfo.m_strDataPath = gCtrlInfo.GetExePath() + QLatin1Char('/') + gCtrlInfo.m_strDataFolder;
    CAtomicWrite::MakeDir(gCtrlInfo.m_strDataPath);

    const QString path = iniPath(n >= 0 ? n : m_nID);
    int result = 1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetDefault();
    } else {
        const QByteArray bytes = file.readAll();
        file.close();
        QDataStream in(bytes);
        in.setVersion(kStreamVersion);
        QString ver;
        in >> ver;
        if (in.status() != QDataStream::Ok || ver != gCtrlInfo.m_strIniVer) {
            QFile::remove(path);
            SetDefault();
            LoadTSAdressINI();
            return -1;
        }
        // A file cut short or garbled would hand the records whatever the
        // stream delivers; read it aside first and take it only when whole.
        const int itemsAt = int(in.device()->pos());
        CIniItems probe;
        readItems(in, probe.basic, probe.init, probe.data, probe.sensor, probe.beep, probe.display,
                  probe.gprs, probe.para, probe.serverIP, probe.serverPort, probe.addr, probe.simulate);
        if (in.status() != QDataStream::Ok) {
            SetDefault();
            result = 0;
        } else {
            in.device()->seek(itemsAt);
            qint8 addr = 0;
            CSetBeep sounds;
            readItems(in, m_SetBasic, m_SetInit, m_SetData, m_SetSensor, sounds, m_SetDisplay, m_SetGPRS,
                      m_ExpPara, gCtrlInfo.m_strServerIP, gCtrlInfo.m_strServerPort, addr, m_bSimulate);
            // The warning player may be sounding this test's alarms.
            SetSounds(sounds);
            for (float& f : m_SetSensor.m_fOffset)
                f = 0;
            m_byAddr = (unsigned char)addr;
            if (gSoftwareType != 1)
                m_byAddr = 3;
        }
    }

    const int kind = m_SetInit.m_nExpType;
    // Until the main window has built the full catalogue the document holds
    // the initial one, with fewer standards per kind. The start screen and
    // the system settings read and save a test's settings then; judged
    // against the short list, a standard that only the full catalogue has
    // (or the full list's custom one) would be saved as another standard.
    // The stored choice is therefore judged against the full list.
    const int standards =
        gCtrlInfo.IsFullGuiFan() ? gCtrlInfo.GetGuiFanNum(kind) : CDoc::GetFullGuiFanNum(kind);
    if (standards > 0 && gCtrlInfo.GetGuiFanNum(kind) > 0) {
        CSetData& d = m_SetData;
        if (d.m_nGuiFan >= standards) {
            d.m_nGuiFan = standards - 1;
            d.m_bCustomGuiFan = true;
        }
        if (d.m_nGuiFan == standards - 1) {
            d.m_bCustomGuiFan = true;
            gCtrlInfo.WriteCustomGuiFan(kind, d.m_nQuick, d.m_nJiaZaiTime, d.m_nXieZaiTime, d.m_fWenDown,
                                        d.m_nWenCiShu, d.m_nWenTime, d.m_nXieTime, d.m_nXieLastTime,
                                        d.m_nJiTime);
        } else {
            d.m_bCustomGuiFan = false;
        }
    }
    if (m_SetData.m_nYaLiType == 1)
        gCtrlInfo.m_bColShow[5] = false;

    LoadTSAdressINI();
    return result;
}

int CZEVExp::SaveTSAdressINI()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << QStringLiteral("1.2") << qint32(m_vecTSAddress.size()) << qint32(m_nTSAddress);
        for (const sTSAddress& e : m_vecTSAddress) {
            out << e.strName;
            for (int ip : e.nIP)
                out << qint32(ip);
            out << qint32(e.nPort) << qint32(e.nProtocol);
        }
    }
    return CAtomicWrite::Write(addressPath(), bytes) ? 1 : 0;
}

int CZEVExp::LoadTSAdressINI()
{
    QFile file(addressPath());
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        file.close();
    }
    QVector<sTSAddress> list;
    qint32 selected = -1;
    bool tagOk = false;
    // A damaged book is no book: the default one, as for a wrong tag.
    if (!parseAddressBook(bytes, list, selected, tagOk)) {
        SetAdressDefault();
        return 0;
    }
    if (list.isEmpty()) {
        SetAdressDefault();
        return 1;
    }
    m_vecTSAddress = list;
    const int n = list.size();
    int& platform = m_SetGPRS.m_nProtocol;
    int sel = selected;
    if (sel < 0 || sel >= n) {
        sel = sel < 0 ? 0 : n - 1;
        platform = list.at(sel).nProtocol;
    } else if (platform >= 0 && list.at(sel).nProtocol != platform) {
        // The test's own platform wins when the book has an entry for it.
        int found = -1;
        for (int i = 0; i < n && found < 0; ++i)
            if (list.at(i).nProtocol == platform)
                found = i;
        sel = found >= 0 ? found : n - 1;
        platform = list.at(sel).nProtocol;
    } else {
        platform = list.at(sel).nProtocol;
    }
    m_nTSAddress = sel;
    return 1;
}

int CZEVExp::SetAdressDefault()
{
    sTSAddress entry;
    entry.strName = QStringLiteral("TEST");
    entry.nIP[0] = 127;
    entry.nIP[1] = 0;
    entry.nIP[2] = 0;
    entry.nIP[3] = 1;
    entry.nPort = 5005;
    entry.nProtocol = 0;
    m_vecTSAddress.clear();
    m_vecTSAddress.append(entry);
    m_nTSAddress = 0;
    return 1;
}

int CZEVExp::FindTSAdress(const QString& name) const
{
    for (int i = 0; i < m_vecTSAddress.size(); ++i)
        if (m_vecTSAddress.at(i).strName == name)
            return i;
    return -1;
}

int CZEVExp::AddTSAdress(const sTSAddress& entry, const std::function<bool()>& confirmOverwrite)
{
    if (entry.strName.isEmpty() || entry.nPort < 1 || entry.nPort > 65535)
        return 0;
    for (int ip : entry.nIP)
        if (ip < 0 || ip > 255)
            return 0;
    const int at = FindTSAdress(entry.strName);
    if (at < 0) {
        m_vecTSAddress.append(entry);
        return 1;
    }
    if (!confirmOverwrite || !confirmOverwrite())
        return 0;
    m_vecTSAddress[at] = entry;
    return 1;
}

void CZEVExp::InitTSAdress(const QString& name)
{
    const int at = FindTSAdress(name);
    if (at < 0)
        return;
    m_nTSAddress = at;
    m_SetGPRS.m_nProtocol = m_vecTSAddress.at(at).nProtocol;
}

int CZEVExp::DelTSAdress(const QString& name, const std::function<bool()>& confirmDelete)
{
    const int at = FindTSAdress(name);
    if (at < 0 || !confirmDelete || !confirmDelete())
        return 0;
    m_vecTSAddress.remove(at);
    return 1;
}
