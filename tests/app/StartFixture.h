#pragma once

#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CScreenLauncher.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>

// A fresh program folder and the program-wide state the start screen reads and
// writes, put back afterwards: the settings globals, the screen size, the
// slot of the system settings button and the launcher's counts.
struct StartFixture
{
    TestRoot root;

    StartFixture()
    {
        QDir().mkpath(root.AppDir() + QStringLiteral("/ZEV-FILE"));
        gCtrlInfo.m_strDataPath = root.AppDir() + QStringLiteral("/ZEV-FILE");
        SENSORNUM = 8;
        gSoftwareType = -1;
        gGPRSType = 0;
        gGPRSHead = 0;
        gLanguage = 0;
        CScreenLauncher::ResetCounts();
    }
    ~StartFixture()
    {
        // Through the slot lock: a warning player of a main window still runs.
        delete CZEVExp::TakeFromSlot(0);
        CScreenSize::Set(QSize());
        SENSORNUM = 8;
        gSoftwareType = -1;
        gGPRSType = 0;
        gGPRSHead = 0;
        gLanguage = 0;
    }

    // The software settings as the program writes them.
    void WriteSoftIni(int sensorNum, int softwareType, int gprsType, int gprsHead)
    {
        const int keep = SENSORNUM;
        SENSORNUM = sensorNum;
        gSoftwareType = softwareType;
        gGPRSType = gprsType;
        gGPRSHead = gprsHead;
        gCtrlInfo.SaveSoftIni();
        SENSORNUM = keep;
        gSoftwareType = -1;
        gGPRSType = 0;
        gGPRSHead = 0;
    }

    QString Beside(const QString& name) const { return root.AppDir() + QLatin1Char('/') + name; }
};
