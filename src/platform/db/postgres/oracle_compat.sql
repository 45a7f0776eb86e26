-- The host server's semantics that PostgreSQL lacks, as functions of the
-- schema est03 (on every session's search path): '' is NULL, "||" skips NULL,
-- numbers and dates in the session's NLS formats, date arithmetic in days,
-- SYSDATE with the stand-in's clock offset, USER as the host's user. The NLS
-- conventions default to the host's: decimal comma, dates DD/MM/YYYY.
CREATE SCHEMA IF NOT EXISTS est03;

CREATE OR REPLACE FUNCTION est03.ora_nls(name text, fallback text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT coalesce(nullif(current_setting('est03.' || name, true), ''), fallback) $$;

CREATE OR REPLACE FUNCTION est03.ora_text(v numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN v IS NULL THEN NULL
              ELSE regexp_replace(replace(trim_scale(v)::text, '.', est03.ora_nls('nls_decimal', ',')),
                                  '^(-?)0(\D)', '\1\2')
         END $$;
CREATE OR REPLACE FUNCTION est03.ora_text(v timestamp) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT to_char(v, est03.ora_nls('nls_date_format', 'DD/MM/YYYY')) $$;
CREATE OR REPLACE FUNCTION est03.ora_text(v text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;

CREATE OR REPLACE FUNCTION est03.ora_concat(VARIADIC parts text[]) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(array_to_string(parts, ''), '') $$;

CREATE OR REPLACE FUNCTION est03.ora_date_add(d timestamp, days numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT (d + days * interval '1 day')::timestamp(0) $$;
CREATE OR REPLACE FUNCTION est03.ora_date_diff(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT (extract(epoch FROM (a - b)) / 86400)::numeric $$;

CREATE OR REPLACE FUNCTION est03.ora_sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
  SELECT (localtimestamp + est03.ora_nls('clock_offset_days', '0')::numeric * interval '1 day')::timestamp(0) $$;
CREATE OR REPLACE FUNCTION est03.ora_user() RETURNS text
LANGUAGE sql STABLE AS $$ SELECT est03.ora_nls('user', current_user::text) $$;

CREATE OR REPLACE FUNCTION est03.ora_to_number(v text) RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT replace(btrim(v), est03.ora_nls('nls_decimal', ','), '.')::numeric $$;
CREATE OR REPLACE FUNCTION est03.ora_to_number(v numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
-- In the session's date format; when it has no time, an optional " hh:mi[:ss]" may follow.
CREATE OR REPLACE FUNCTION est03.ora_to_date(v text) RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN f !~* 'HH|MI|SS' AND t ~ '\s\d{1,2}:\d{1,2}(:\d{1,2})?$'
              THEN to_timestamp(CASE WHEN t ~ ':\d{1,2}:\d{1,2}$' THEN t ELSE t || ':00' END, f || ' HH24:MI:SS')
              ELSE to_timestamp(t, f) END::timestamp(0)
    FROM (SELECT btrim(v) t, est03.ora_nls('nls_date_format', 'DD/MM/YYYY') f) x $$;
CREATE OR REPLACE FUNCTION est03.ora_to_date(v text, fmt text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT to_timestamp(v, fmt)::timestamp(0) $$;
CREATE OR REPLACE FUNCTION est03.ora_to_date(v timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT v::timestamp(0) $$;

CREATE OR REPLACE FUNCTION est03.ora_to_char(v numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT est03.ora_text(v) $$;
CREATE OR REPLACE FUNCTION est03.ora_to_char(v numeric, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  -- A number too wide for its format is all '#', the sign position included.
  SELECT CASE WHEN strpos(r, '#') > 0 THEN repeat('#', length(r)) ELSE r END FROM (SELECT to_char(v, fmt) r) x $$;
CREATE OR REPLACE FUNCTION est03.ora_to_char(v text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION est03.ora_date_to_char(v timestamp) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT est03.ora_text(v) $$;
CREATE OR REPLACE FUNCTION est03.ora_date_to_char(v timestamp, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT to_char(v, fmt) $$;

CREATE OR REPLACE FUNCTION est03.ora_trunc(v numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(v) $$;
CREATE OR REPLACE FUNCTION est03.ora_trunc(v numeric, places numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(v, places::int) $$;
CREATE OR REPLACE FUNCTION est03.ora_trunc(v timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', v)::timestamp(0) $$;
CREATE OR REPLACE FUNCTION est03.ora_trunc(v timestamp, fmt text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$
  SELECT date_trunc(CASE upper(fmt) WHEN 'MM' THEN 'month' WHEN 'MONTH' THEN 'month' WHEN 'YYYY' THEN 'year'
                                    WHEN 'YEAR' THEN 'year' WHEN 'HH' THEN 'hour' WHEN 'HH24' THEN 'hour'
                                    WHEN 'MI' THEN 'minute' ELSE 'day' END, v)::timestamp(0) $$;
CREATE OR REPLACE FUNCTION est03.ora_round(v numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT round(v) $$;
CREATE OR REPLACE FUNCTION est03.ora_round(v numeric, places numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT round(v, places::int) $$;

-- Text functions: Oracle's positions (0 is 1, negative counts from the end), NULL for ''.
CREATE OR REPLACE FUNCTION est03.ora_substr(v text, pos numeric, len numeric DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN v IS NULL OR pos IS NULL OR (len IS NOT NULL AND len < 1) THEN NULL
              ELSE nullif(substr(v, CASE WHEN pos < 0 THEN greatest(length(v) + pos::int + 1, 1)
                                         WHEN pos = 0 THEN 1 ELSE pos::int END,
                                 coalesce(len::int, length(v) + 1)), '')
         END $$;
CREATE OR REPLACE FUNCTION est03.ora_substr(v numeric, pos numeric, len numeric DEFAULT NULL) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT est03.ora_substr(est03.ora_text(v), pos, len) $$;
CREATE OR REPLACE FUNCTION est03.ora_trim(v text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(btrim(v), '') $$;
CREATE OR REPLACE FUNCTION est03.ora_ltrim(v text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(ltrim(v, chars), '') $$;
CREATE OR REPLACE FUNCTION est03.ora_rtrim(v text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(rtrim(v, chars), '') $$;
CREATE OR REPLACE FUNCTION est03.ora_lpad(v text, len numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(lpad(v, len::int, fill), '') $$;
CREATE OR REPLACE FUNCTION est03.ora_lpad(v numeric, len numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql STABLE AS $$ SELECT est03.ora_lpad(est03.ora_text(v), len, fill) $$;
CREATE OR REPLACE FUNCTION est03.ora_lpad(v text, len numeric, fill numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT est03.ora_lpad(v, len, est03.ora_text(fill)) $$;
CREATE OR REPLACE FUNCTION est03.ora_lpad(v numeric, len numeric, fill numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT est03.ora_lpad(est03.ora_text(v), len, est03.ora_text(fill)) $$;
CREATE OR REPLACE FUNCTION est03.ora_rpad(v text, len numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(rpad(v, len::int, fill), '') $$;
CREATE OR REPLACE FUNCTION est03.ora_rpad(v numeric, len numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql STABLE AS $$ SELECT est03.ora_rpad(est03.ora_text(v), len, fill) $$;
CREATE OR REPLACE FUNCTION est03.ora_replace(v text, old text, new text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN old IS NULL THEN v ELSE nullif(replace(v, old, coalesce(new, '')), '') END $$;
CREATE OR REPLACE FUNCTION est03.ora_instr(v text, part text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT strpos(v, part)::numeric $$;

-- Rows a session holds in one of its settings, one JSON array of column
-- values a line: a session-private table that costs the server no write, so a
-- read-only session (a hot standby) has it too. A view over session_rows
-- gives the table its columns; the front-end turns an INSERT into
-- session_rows_add and a DELETE into session_rows_set of the rows it keeps,
-- each giving the number of rows it added or removed.
CREATE OR REPLACE FUNCTION est03.session_rows(setting text) RETURNS SETOF jsonb
LANGUAGE sql STABLE AS $$
  SELECT r::jsonb FROM string_to_table(nullif(current_setting(setting, true), ''), E'\n') r WHERE r <> '' $$;
CREATE OR REPLACE FUNCTION est03.session_rows_add(setting text, row_values jsonb) RETURNS integer
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  PERFORM set_config(setting, coalesce(current_setting(setting, true), '') || row_values::text || E'\n', false);
  RETURN 1;
END $$;
CREATE OR REPLACE FUNCTION est03.session_rows_set(setting text, all_rows text) RETURNS integer
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  old text := coalesce(current_setting(setting, true), '');
  kept text := coalesce(all_rows, '');
BEGIN
  PERFORM set_config(setting, kept, false);
  -- A row is a line.
  RETURN (length(old) - length(replace(old, E'\n', ''))) - (length(kept) - length(replace(kept, E'\n', '')));
END $$;

-- The version of this script: sessions install it when theirs is newer.
CREATE OR REPLACE FUNCTION est03.ora_compat_version() RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT 4 $$;
