#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "hostdb/HostDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/variant/FormatSettings.h"

namespace est03::test {

// A host database file with the schema, and sessions on it in the host's dialect.
class HostDbFixture : public ::testing::Test {
protected:
    // The session's database goes by the alias the library's routines use,
    // unless a test needs that alias for the library's own database.
    explicit HostDbFixture(const char* databaseName = "Data_Base") : database(databaseName) {}

    void SetUp() override
    {
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        hostdb::HostDatabase::installPackages();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');   // a parameterised test's name
        file = (std::filesystem::temp_directory_path() / ("est03-hostdb-" + std::to_string(::getpid()) + "-" + test + ".db"))
                   .string();
        std::filesystem::remove(file);
        db::Connection* admin = db::Engine::instance().openConnection(params("native"));
        hostdb::HostDatabase::createSchema(*admin);
        // As est03-demo-db makes the plant's file: writers go on while a report reads one moment.
        admin->executeScript("PRAGMA journal_mode = WAL");
        prepare(*admin);
        db::Engine::instance().closeConnection(admin);
        session = db::Engine::instance().openConnection(params("oracle"));
        database.attachHandle(db::Engine::handleOf(session));
    }

    void TearDown() override
    {
        database.detachHandle();
        db::Engine::instance().closeConnection(session);
        std::filesystem::remove(file);
    }

    // Fills the schema before the sessions open (native SQL).
    virtual void prepare(db::Connection&) {}

    db::ConnectionParams params(const char* dialect, const char* user = "KERVA") const
    {
        db::ConnectionParams p;
        p.add("DATABASE", file);
        p.add("DIALECT", dialect);
        p.add("USER NAME", user);
        return p;
    }

    std::string value(const std::string& sql, db::Database* on = nullptr)
    {
        db::Query q(on ? on : &database);
        q.setSqlText(sql);
        q.open();
        return q.eof() ? "<no row>" : q.field(0).asString();
    }

    void exec(const std::string& sql, db::Database* on = nullptr)
    {
        db::Query q(on ? on : &database);
        q.setSqlText(sql);
        q.execSql();
    }

    std::string errorOf(const std::string& sql)
    {
        try {
            exec(sql);
        } catch (const db::DatabaseError& e) {
            return e.what();
        }
        return "no error";
    }

    std::string file;
    db::Connection* session = nullptr;
    db::Database database;
};

} // namespace est03::test
