#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "platform/db/Database.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/Localizer.h"

class QTranslator;

namespace est03 {

// What every screen of the library shares: the database under the alias
// Data_Base, the translation dispatcher and the grid and editor localiser.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    db::Database Database1{"Data_Base"};
    ui::LanguageDispatcher* siLangDispatcher_Main;
    ui::Localizer cxLocalizer;

    // The host's session parameters as "name=value" lines (each followed by a
    // line break), read in order and deleted from the database.
    QString LeParametrosSessao();
    // Runs when Database1 has opened a connection of its own: role, NLS, company.
    void Database1AfterConnect();
    // Loads the localiser file beside the host program, when there is one.
    void DataModuleCreate();
    // Loads a localiser file and selects its language with index 1: a missing
    // file is silent; one that cannot be read shows the plain error box and
    // leaves the localiser inactive.
    void loadLocalizer(const QString& path);
    void SetEmpresa(double empresa);

    // The connection parameters the module starts with.
    static db::ConnectionParams designTimeParams();
    // The localiser file's path: "traducaodevexpress.ini" in the host program's folder.
    static QString localizerPath();

private:
    // Puts the localiser's texts on the toolkit's own texts while the module lives.
    std::unique_ptr<QTranslator> m_translator;
};

// The single instance, created at load and released by LibExit.
extern TDataModule_Library* DataModule_Library;

} // namespace est03
