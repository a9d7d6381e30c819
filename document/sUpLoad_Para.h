#pragma once

#include <QString>

// The assistant link's record kept in the document: the two upload texts of the
// test's upload record, the task the phone issued and the peer to talk to.
struct sUpLoad_Para
{
    QString m_strUpText1;
    QString m_strUpText2;
    QString m_strTaskPile;
    int m_nTaskNo = 0;
    int m_nSpare1 = 0; // kept zero
    int m_nSpare2 = 0; // kept zero
    int m_nPort = 0;
    QString m_strPeer;
};
