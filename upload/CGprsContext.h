#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class CZEVExp;

// What the upload packets and decisions take from outside the test: the
// program-wide switches, the catalogue's code of the test's standard and the
// time. The upload thread takes it from the globals once per packet; tests
// fill it themselves.
struct CGprsContext
{
    int nSoftwareType = 0; // 2 the railway variant
    int nGPRSHead = 0;     // 2 the kind-43 project packet, 1 kind 11 followed by kind 27
    int nSensorNum = 8;    // displacement channels of the instrument
    int nSendMode = 0;     // 0 regional bodies wrapped in the maker's header, 1 bare
    bool bHideZero = false;
    QString strGuiFanCode;   // code of the test's standard, empty when not in the catalogue
    QStringList guiFanNames; // the document's standard-name table, first entries
    QDateTime now;

    static CGprsContext Current(CZEVExp& exp);
};
