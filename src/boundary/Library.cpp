#include "boundary/Library.h"

#include <QApplication>
#include <stdexcept>
#include <type_traits>

#include "dbhelpers/U_KERVA.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "session/TDataModule_Library.h"
#include "session/TF_Erro.h"
#include "stockscreen/TF_REstoqueGeral.h"

namespace est03 {

namespace {

// The application object the library makes when the host has none.
int g_argc = 1;
char g_arg0[] = "est03";
char* g_argv[] = {g_arg0, nullptr};

// The forms the library shares between its screens, each once: made on load,
// released by LibExit.
template <typename F>
void forEachSharedForm(F f)
{
    f(F_PesquisaGlobal);
    f(F_PesquisaGlobal2);
    f(F_PesquisaGlobal5);
    f(F_PesquisaGlobal5Report);
    f(F_Erro);
    f(DataModule_Library);
}

Library* g_library = nullptr;

} // namespace

Library& Library::instance()
{
    if (!g_library)
        g_library = new Library;
    return *g_library;
}

void Library::destroy()
{
    delete g_library;
    g_library = nullptr;
}

Library::Library() : serverClock(DataServidor), localClock(DateTime::now)
{
}

int Library::openScreens() const
{
    int n = 0;
    for (const auto& s : m_modeless)
        n += s ? 1 : 0;
    return n;
}

void Library::requireLoaded(const char* what) const
{
    if (m_state == State::Ended)
        throw std::logic_error(std::string(what) + ": the library was finished by LibExit and must be loaded again");
    if (m_state != State::Loaded)
        throw std::logic_error(std::string(what) + ": the library is not loaded");
}

void Library::load()
{
    if (!QApplication::instance())
        m_ownApplication = new QApplication(g_argc, g_argv);
    ui::MessageBoxes::install();
    forEachSharedForm([](auto*& form) { form = new std::remove_reference_t<decltype(*form)>(); });
    // The library's own formatting rules: dates as dd/mm/yyyy, numbers by the user's locale.
    FormatSettings fs = FormatSettings::system();
    fs.shortDateFormat = "dd/mm/yyyy";
    FormatSettings::setLibrary(fs);
    m_state = State::Loaded;
}

void Library::DBSync(std::uintptr_t handle)
{
    requireLoaded("DBSync");
    ui::setExceptionHook([](std::exception_ptr e) {
        if (F_Erro)
            F_Erro->Translate(e);
        else
            std::rethrow_exception(e);
    });
    db::Database& db = DataModule_Library->Database1;
    db.closeDataSets();
    db.close();
    db.attachHandle(handle);
    const QString lines = DataModule_Library->LeParametrosSessao();
    db.detachHandle();
    db.setParams(db::ConnectionParams::fromText(lines.toStdString()));
    db.attachHandle(handle);
    int language = 1;
    if (const auto value = db.params().value("LANGUAGE")) {
        const auto n = tryStrToInt64(*value);
        if (n && *n >= 1 && *n <= 3)
            language = static_cast<int>(*n);
    }
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
}

void Library::Ex_F_REstoqueGeral(bool modal)
{
    requireLoaded("Ex_F_REstoqueGeral");
    F_REstoqueGeral = new TF_REstoqueGeral();
    ExibeTela(F_REstoqueGeral, modal);
}

void Library::ExibeTela(TF_REstoqueGeral* screen, bool modal)
{
    // A screen that is not left open modelessly is released, also on an error,
    // and the global reference does not outlive it.
    struct Release {
        std::unique_ptr<TF_REstoqueGeral> screen;
        ~Release()
        {
            if (screen && F_REstoqueGeral == screen.get())
                F_REstoqueGeral = nullptr;
        }
    } owned{std::unique_ptr<TF_REstoqueGeral>(screen)};
    const double server = serverClock().days();
    const double local = localClock().days();
    if (!modal) {
        screen->show();
        m_modeless.emplace_back(owned.screen.release());
        return;
    }
    if (server - 0.125 > local || server + 0.125 < local) {
        ui::MessageService::warning(QString(),
                                    QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    } else {
        screen->exec();
    }
}

void Library::LibExit()
{
    requireLoaded("LibExit");
    ui::setExceptionHook(nullptr);
    forEachSharedForm([](auto*& form) {
        auto* object = form;
        form = nullptr;   // a screen left open sees it gone, not released under its feet
        delete object;
    });
    m_state = State::Ended;
}

void Library::unload()
{
    if (m_state == State::Loaded)
        LibExit();
    // Screens go with their application; once a host has destroyed it (an
    // unload at the process's exit), they can no longer be destroyed safely.
    if (QApplication::instance())
        for (auto& screen : m_modeless)
            delete screen.data();
    m_modeless.clear();
    F_REstoqueGeral = nullptr;
    delete m_ownApplication;
    m_ownApplication = nullptr;
    m_state = State::Unloaded;
}

} // namespace est03
