#pragma once

// The parameters of one method of a testing standard: when readings are due
// during a loading or unloading level, when a loading level counts as stable
// and how long unloading and quick-method levels are held. A plain record: the
// builders zero it before filling it.
class CExpGuiFanItem
{
public:
    CExpGuiFanItem() { Clear(); }

    void Clear()
    {
        for (int i = 0; i < 9; ++i) {
            m_nJiaZaiTime[i] = 0;
            m_nXieZaiTime[i] = 0;
        }
        m_fWenDown = 0.0f;
        m_nWenCiShu = 0;
        m_nWenTime = 0;
        m_nXieTime = 0;
        m_nXieLastTime = 0;
        m_nJiTime = 0;
    }

    bool operator==(const CExpGuiFanItem& o) const
    {
        for (int i = 0; i < 9; ++i) {
            if (m_nJiaZaiTime[i] != o.m_nJiaZaiTime[i] || m_nXieZaiTime[i] != o.m_nXieZaiTime[i])
                return false;
        }
        return m_fWenDown == o.m_fWenDown && m_nWenCiShu == o.m_nWenCiShu && m_nWenTime == o.m_nWenTime &&
               m_nXieTime == o.m_nXieTime && m_nXieLastTime == o.m_nXieLastTime && m_nJiTime == o.m_nJiTime;
    }
    bool operator!=(const CExpGuiFanItem& o) const { return !(*this == o); }

    int m_nJiaZaiTime[9]; // loading record intervals, minutes
    int m_nXieZaiTime[9]; // unloading record intervals, minutes
    float m_fWenDown;     // stable settlement of one judging window, mm
    int m_nWenCiShu;      // consecutive stable windows needed
    int m_nWenTime;       // length of one judging window, minutes
    int m_nXieTime;       // hold time of a non-final unloading level, minutes
    int m_nXieLastTime;   // hold time of the last unloading level, minutes
    int m_nJiTime;        // level hold time under the quick method, minutes
};
