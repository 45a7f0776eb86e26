#pragma once

#include <string>

// The host's database session: its connection, opened through the engine's C
// interface, with the set-up the host is responsible for (NLS, company) and
// the session rows it leaves for the plug-in.
class HostSession {
public:
    struct Options {
        std::string database;   // SQLite file
        double company = 1;
        int language = 1;
        std::string user = "KERVA";
    };

    explicit HostSession(const Options& options);   // throws std::runtime_error
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    void* handle() const { return m_handle; }
    // Writes the "*BDE*" rows the plug-in reads and deletes in DBSync.
    void writeSessionRows() const;

private:
    Options m_options;
    void* m_handle = nullptr;
};
