#include "hostdb/ReplicaState.h"

#include "platform/db/BackendConnection.h"
#include "platform/db/Connection.h"

namespace est03::hostdb {

namespace {

// A standby that has replayed all it received while it streams is as new as
// its primary; otherwise it is as old as the last transaction it replayed.
// (The receiver's status reads as NULL for a role without pg_read_all_stats:
// then the replayed transaction's time is all there is to go by.)
constexpr const char* kReplicaState = R"(
SELECT pg_is_in_recovery(),
       coalesce(host(inet_server_addr()), 'localhost') || ':' || inet_server_port(),
       CASE WHEN NOT pg_is_in_recovery() OR caught_up THEN 0
            ELSE coalesce(extract(epoch FROM now() - pg_last_xact_replay_timestamp()), 0) END,
       (CASE WHEN NOT pg_is_in_recovery() OR caught_up THEN localtimestamp
             ELSE coalesce(pg_last_xact_replay_timestamp()::timestamp, localtimestamp) END)::timestamp(0)
  FROM (SELECT pg_last_wal_receive_lsn() = pg_last_wal_replay_lsn()
               AND coalesce((SELECT status = 'streaming' FROM pg_stat_wal_receiver), false) AS caught_up) s)";

} // namespace

ReplicaState ReplicaState::of(db::Connection& connection)
{
    ReplicaState state;
    state.dataTime = DateTime::now();
    if (connection.dialect() != "postgres")
        return state;
    auto q = connection.backend().prepare(kReplicaState);
    if (!q->step())
        return state;
    state.standby = q->value(0, db::FieldType::Number).toDouble() != 0;
    if (!state.standby)
        return state;
    state.server = q->value(1, db::FieldType::Text).toString();
    state.lagSeconds = q->value(2, db::FieldType::Number).toDouble();
    state.dataTime = q->value(3, db::FieldType::DateTime).toDateTime();
    return state;
}

} // namespace est03::hostdb
