#pragma once

// The instrument the window benchmarks run: its root in a temporary folder,
// the files' fsync skipped (that measures the disk, not the program), eight
// gauges, the acquisition software, slot 0 shown, on a screen of that size.
#include "CAtomicWrite.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CScreenSize.h"

#include <QSize>
#include <QString>

inline void SetBenchInstrument(const QString& root, const QSize& screen)
{
    CPaths::SetRoot(root);
    CPaths::SetAppDir(root + QStringLiteral("/opt"));
    CAtomicWrite::SetSync(false);
    SENSORNUM = 8;
    gSoftwareType = 1;
    gCtrlInfo.m_iCurExp = 0;
    CScreenSize::Set(screen);
}
