#include "CDoc.h"

#include "CAtomicWrite.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

// Recover files: while a test is recorded, "Recover" + slot + ".ini" beside
// the executable names its test file, so that the test can be reopened after
// a power cut or a crash. The file is a version-7 data stream of one text.

namespace {

const int kStreamVersion = 7; // QDataStream::Qt_4_3
const int kSlots = 3;

} // namespace

QString CDoc::GetRecoverFilePath(int slot)
{
    return GetExePath() + QStringLiteral("/Recover") + QString::number(slot) + QStringLiteral(".ini");
}

int CDoc::SaveRecoverFile(int slot, bool sync)
{
    if (slot < 0 || slot >= kSlots || !pZEVExp[slot])
        return 0;
    // Creates the project folder on the way; empty for a name that would
    // leave the data directory.
    const QString testFile = pZEVExp[slot]->GetFilePath(false, true);
    if (testFile.isEmpty())
        return 0;

    // Replaced as a whole, in order with the recover files the periodic
    // saves write after their test file.
    if (!CAtomicWrite::Write(GetRecoverFilePath(slot), RecoverFileBytes(testFile), QByteArray(), false,
                             CAtomicWrite::NextOrder()))
        return 0;
    if (sync)
        ::sync();
    return 1;
}

QByteArray CDoc::RecoverFileBytes(const QString& testFile)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << testFile;
    return bytes;
}

bool CDoc::OpenRecoverFile(int slot)
{
    QFile file(GetRecoverFilePath(slot));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    QString path;
    in >> path;
    file.close();
    if (in.status() != QDataStream::Ok)
        return false;
    if (!CheckFileExist(path)) {
        const QString pile = QFileInfo(path).completeBaseName();
        SaveDebugInfo(QStringLiteral("recover file %1 names the test file %2, which does not exist: dropped")
                          .arg(slot)
                          .arg(path),
                      pile.startsWith(QLatin1String("Pile")) ? pile.mid(4) : pile, false);
        ClearRecoverFile(slot);
        return false;
    }
    CRecoverFile entry;
    entry.m_strPath = path;
    entry.m_nIndex = slot;
    m_vecRecover.append(entry);
    return true;
}

void CDoc::InitRecoverFile()
{
    m_vecRecover.clear();
}

int CDoc::OpenAllRecoverFile(bool renumber)
{
    InitRecoverFile();
    const int last = gSoftwareType == 1 ? kSlots - 1 : 0;
    for (int slot = 0; slot <= last; ++slot)
        OpenRecoverFile(slot);
    if (renumber)
        ChangeAllRecoverFile();
    return m_vecRecover.size();
}

int CDoc::ChangeRecoverFile(int from, int to)
{
    if (from == to)
        return 0;
    // Replaces a stale target in one step, and a failure leaves both files
    // as they were.
    CAtomicWrite::Rename(GetRecoverFilePath(from), GetRecoverFilePath(to));
    return 1;
}

int CDoc::ChangeAllRecoverFile()
{
    for (int k = 0; k < kSlots && k < m_vecRecover.size(); ++k) {
        const int from = m_vecRecover.at(k).m_nIndex;
        if (from != k)
            ChangeRecoverFile(from, k);
    }
    return 1;
}

int CDoc::ClearRecoverFile(int slot)
{
    // Gone for good before the test counts as ended: a recover file back
    // after a power cut would bring the finished test back.
    return CAtomicWrite::Remove(GetRecoverFilePath(slot)) ? 1 : 0;
}

int CDoc::ClearAllRecoverFile(int firstSlot)
{
    for (int slot = qMax(0, firstSlot); slot < kSlots; ++slot)
        ClearRecoverFile(slot);
    return 1;
}

int CDoc::ClearAllRecoverFile()
{
    return ClearAllRecoverFile(0);
}

int CDoc::ClearIniFile(int slot)
{
    QDir(GetExePath()).remove(QStringLiteral("ZEVSetU") + QString::number(slot) + QStringLiteral(".ini"));
    return 1;
}

int CDoc::ClearAllIniFile()
{
    for (int slot = 0; slot < kSlots; ++slot)
        ClearIniFile(slot);
    ::sync();
    return 1;
}

int CDoc::Get1Or3()
{
    QFile file(GetExePath() + QStringLiteral("/ZEVSetU1.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    file.close();
    return 3;
}
