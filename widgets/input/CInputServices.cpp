#include "CInputServices.h"

#include "CPaths.h"

namespace {

CInputServices::SlotProvider& Provider()
{
    static CInputServices::SlotProvider provider;
    return provider;
}

CInputServices::BeepHook& Hook()
{
    static CInputServices::BeepHook hook;
    return hook;
}

} // namespace

QFont CInputServices::DisplayFont(int number)
{
    // Sizes of the document's Chinese interface.
    static const int kPoints[7] = {17, 22, 22, 16, 16, 13, 12};
    const int index = (number >= 1 && number <= 7) ? number - 1 : 0;
    QFont font(QStringLiteral("yaheikr"), kPoints[index]);
    font.setWeight(QFont::Normal);
    return font;
}

int CInputServices::ButtonSize()
{
    return 60;
}

int CInputServices::LayoutFlag()
{
    return 0;
}

int CInputServices::ShownTest()
{
    return 0;
}

QString CInputServices::JackFolderPath()
{
    return CPaths::BesideApp(QStringLiteral("QianPara"));
}

void CInputServices::Beep(int tone, int ms)
{
    if (Hook()) {
        Hook()(tone, ms);
        return;
    }
}

CInputServices::SlotState CInputServices::Slot(int slot)
{
    if (slot < 0 || slot > 2)
        return SlotState();
    if (Provider())
        return Provider()(slot);
    return SlotState();
}

void CInputServices::SetSlotProvider(SlotProvider provider)
{
    Provider() = std::move(provider);
}

void CInputServices::SetBeepHook(BeepHook hook)
{
    Hook() = std::move(hook);
}
