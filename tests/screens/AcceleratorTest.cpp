// Every window of the library, as it opens in each of the library's three
// languages: no two of its visible buttons and labels answer to the same Alt
// letter.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

#include "lookup/TF_PesquisaGlobal.h"
#include "platform/ui/LanguageDispatcher.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "lookup/TF_PesquisaMultiplaSelecao5.h"
#include "screens/TF_Consult_Form5.h"
#include "screens/TF_Preview.h"
#include "screens/TF_Print_Form5.h"
#include "screens/TF_RelatorioExportar.h"
#include "screens/TF_Single_Form5.h"
#include "session/TF_Erro.h"
#include "session/TF_ProcessarContabilizacaoInconsistencia.h"
#include "stockscreen/TF_REstoqueGeral.h"
#include "support/HostDbFixture.h"
#include "support/RecordingMessageService.h"

namespace est03 {
namespace {

// The letter after a single '&' of a caption, upper-cased; none without one.
QChar accelerator(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;   // "&&" is an ampersand
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

// The captions of the window's visible controls, by their Alt letter.
QMap<QChar, QStringList> captionsByAccelerator(QWidget& window)
{
    QMap<QChar, QStringList> found;
    auto add = [&](QWidget* w, const QString& caption) {
        if (const QChar key = accelerator(caption); !key.isNull() && w->isVisible())
            found[key] << w->objectName() + " \"" + caption + "\"";
    };
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        add(b, b->text());
    for (QLabel* l : window.findChildren<QLabel*>())
        add(l, l->text());
    for (QGroupBox* g : window.findChildren<QGroupBox*>())
        add(g, g->title());
    return found;
}

// The windows open over the library's database, as they do in the host; what
// they would say is recorded.
class AcceleratorTest : public test::WithRecordedMessages<test::HostDbFixture> {};

} // namespace

TEST_F(AcceleratorTest, EveryWindowGivesEachAltLetterToOneControl)
{
    struct Window {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const Window windows[] = {
        {"TF_REstoqueGeral", [] { return std::make_unique<TF_REstoqueGeral>(); }},
        {"TF_RelatorioExportar", [] { return std::make_unique<TF_RelatorioExportar>(); }},
        {"TF_Preview", [] { return std::make_unique<TF_Preview>(); }},
        {"TF_Print_Form5", [] { return std::make_unique<TF_Print_Form5>(); }},
        {"TF_Consult_Form5", [] { return std::make_unique<TF_Consult_Form5>(); }},
        {"TF_Single_Form5", [] { return std::make_unique<TF_Single_Form5>(); }},
        {"TF_PesquisaGlobal", [] { return std::make_unique<TF_PesquisaGlobal>(); }},
        {"TF_PesquisaGlobal2", [] { return std::make_unique<TF_PesquisaGlobal2>(); }},
        {"TF_PesquisaGlobal5", [] { return std::make_unique<TF_PesquisaGlobal5>(); }},
        {"TF_PesquisaGlobal5Report", [] { return std::make_unique<TF_PesquisaGlobal5Report>(); }},
        {"TF_PesquisaMultiplaSelecao5", [] { return std::make_unique<TF_PesquisaMultiplaSelecao5>(); }},
        {"TF_Erro", [] { return std::make_unique<TF_Erro>(); }},
        {"TF_ProcessarContabilizacaoInconsistencia",
         [] { return std::make_unique<TF_ProcessarContabilizacaoInconsistencia>(); }},
    };
    ui::LanguageDispatcher languages;
    ui::LanguageDispatcher::setMain(&languages);
    for (int language : {1, 2, 3}) {
        QStringList without;
        for (const Window& w : windows) {
            const std::unique_ptr<QWidget> window = w.make();
            ASSERT_TRUE(languages.setActiveLanguage(language));
            window->show();   // a lookup without a statement closes itself at the next event: read it before
            const QMap<QChar, QStringList> found = captionsByAccelerator(*window);
            if (found.isEmpty())
                without << w.name;
            for (auto it = found.begin(); it != found.end(); ++it)
                EXPECT_EQ(it.value().size(), 1) << w.name << ", language " << language << ": Alt+"
                                                << QString(it.key()).toStdString() << " is "
                                                << it.value().join(", ").toStdString();
        }
        EXPECT_TRUE(without.isEmpty()) << "no Alt letter read in " << without.join(", ").toStdString();
    }
    ui::LanguageDispatcher::setMain(nullptr);
}

} // namespace est03
