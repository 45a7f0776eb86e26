/*
 * Checks how translation files are read and applied, both through the data module and on a bare
 * localizer. Each section of a file is a language, chosen by its position and not by its name, and
 * its keys replace built-in texts while the localizer is active. The tests write small files into
 * temporary folders and record the message boxes that loading raises.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>

#include <memory>

#include "session/TDataModule_Library.h"
#include "support/RecordingMessageService.h"

using namespace est03;

namespace {

// A failed ASSERT_TRUE leaves only this helper: the test is marked as failed but carries on in its
// caller.
void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(Localizer, LanguageWithIndexOneOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("traducaodevexpress.ini");
    // Positions count from 0, so index 1 is the second section, Português. The spaces around its
    // equals sign are not part of the key or the text.
    write(path, "; built-in texts\n[English]\nFilterPanel=Filter\n[Português]\nFilterPanel = Filtro\n"
                "GroupByBox=Arraste aqui\n[Español]\nFilterPanel=Filtro ES\n");
    auto messages = test::RecordingMessageService::install();
    TDataModule_Library module;
    module.loadLocalizer(path);
    EXPECT_TRUE(module.cxLocalizer.isActive());
    EXPECT_EQ(module.cxLocalizer.text("FilterPanel", "x"), "Filtro");
    // A key the section lacks gives back the caller's own text.
    EXPECT_EQ(module.cxLocalizer.text("Unknown", "built-in"), "built-in");
    EXPECT_TRUE(messages->boxes.empty());
    ui::MessageService::setInstance(nullptr);
}

TEST(Localizer, OneLanguageIsClampedToIt)
{
    ui::Localizer localizer;
    QTemporaryDir dir;
    write(dir.filePath("l.ini"), "[Only]\nA=1\n");
    localizer.load(dir.filePath("l.ini"));
    // The file's only section has index 0, so asking for 1 selects that one.
    localizer.selectLanguage(1);
    localizer.setActive(true);
    EXPECT_EQ(localizer.text("A", "0"), "1");
}

TEST(Localizer, MissingFileIsSilentUnreadableOneIsShown)
{
    auto messages = test::RecordingMessageService::install();
    TDataModule_Library module;
    QTemporaryDir dir;
    module.loadLocalizer(dir.filePath("traducaodevexpress.ini"));
    EXPECT_TRUE(messages->boxes.empty());
    EXPECT_FALSE(module.cxLocalizer.isActive());

    const QString broken = dir.filePath("broken.ini");
    // The section header has no closing bracket, so the file exists but cannot be parsed.
    write(broken, "[English\nA=1\n");
    module.loadLocalizer(broken);
    ASSERT_EQ(messages->boxes.size(), 1u);
    EXPECT_EQ(messages->boxes.front().kind, ui::MessageService::Kind::Error);
    EXPECT_FALSE(module.cxLocalizer.isActive());

    QDir(dir.path()).mkdir("folder.ini");   // exists but cannot be read as a file
    module.loadLocalizer(dir.filePath("folder.ini"));
    // The count includes the box from the broken file, so the folder added exactly one.
    EXPECT_EQ(messages->boxes.size(), 2u);
    ui::MessageService::setInstance(nullptr);
}

TEST(Localizer, TheToolkitsOwnTextsFollowTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("traducaodevexpress.ini");
    // Keys for Qt's texts join the class name and the source text with a dot. Index 1 is Español
    // here, because it is second in this file.
    write(path, "[English]\nQLineEdit.&Undo=&Undo\n[Español]\nQLineEdit.&Undo=&Deshacer\n");
    auto messages = test::RecordingMessageService::install();
    {
        // The inner scope ends the module's life, and with it the translation, before the second
        // menu is built.
        TDataModule_Library module;
        module.loadLocalizer(path);
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        // Qt puts the shortcut after a tab in the action's text; only the part before it is
        // compared.
        EXPECT_EQ(menu->actions().value(0)->text().section('\t', 0, 0), "&Deshacer");
    }
    // The module gone, the toolkit's texts are its own again.
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    EXPECT_EQ(menu->actions().value(0)->text().section('\t', 0, 0), "&Undo");
    ui::MessageService::setInstance(nullptr);
}
