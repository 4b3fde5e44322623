PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE sessions(
    number INTEGER PRIMARY KEY,
    started TEXT NOT NULL,
    ended TEXT,
    edition TEXT NOT NULL,
    version TEXT NOT NULL, folder_token TEXT);
INSERT INTO sessions VALUES(1,'2026-12-12T09:00:00.000+01:00','2026-12-12T12:00:00.000+01:00','d','0.2.0','386859f5-724d-4a82-a00a-b9943bcca7a3');
CREATE TABLE attempts(
    id INTEGER PRIMARY KEY,
    session INTEGER NOT NULL,
    started TEXT NOT NULL,
    started_monotonic_ms INTEGER NOT NULL);
INSERT INTO attempts VALUES(1,1,'2026-12-12T09:10:00.250+01:00',1000);
INSERT INTO attempts VALUES(2,1,'2026-12-12T09:20:00.500+01:00',601000);
CREATE TABLE results(
    id INTEGER PRIMARY KEY,
    session INTEGER NOT NULL,
    attempt INTEGER,
    text TEXT NOT NULL,
    w1491 INTEGER,
    l1491 INTEGER,
    w1492 INTEGER,
    l1492 INTEGER,
    deleted INTEGER NOT NULL DEFAULT 0);
INSERT INTO results VALUES(1,1,1,'12,34L 13,00',0,1234,2,1300,0);
INSERT INTO results VALUES(2,1,2,'1 23,45',6,2345,NULL,NULL,0);
INSERT INTO results VALUES(3,1,2,'2 24,50',7,2450,NULL,NULL,1);
CREATE TABLE splits(
    id INTEGER PRIMARY KEY,
    attempt INTEGER,
    row INTEGER NOT NULL,
    value INTEGER NOT NULL,
    text TEXT NOT NULL,
    caption TEXT NOT NULL);
INSERT INTO splits VALUES(1,1,1,1000,'10,00','Savice');
CREATE TABLE device_bytes(
    session INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    value INTEGER NOT NULL,
    monotonic_ms INTEGER NOT NULL,
    wall_ms INTEGER NOT NULL,
    PRIMARY KEY(session, seq)) WITHOUT ROWID;
CREATE TABLE device_chunks(
    session INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    bytes BLOB NOT NULL,
    monotonic_ms INTEGER NOT NULL,
    wall_ms INTEGER NOT NULL,
    PRIMARY KEY(session, seq)) WITHOUT ROWID;
CREATE TABLE events(
    id INTEGER PRIMARY KEY,
    session INTEGER NOT NULL,
    attempt INTEGER,
    kind TEXT NOT NULL,
    at TEXT);
CREATE TABLE session_settings(
    session INTEGER NOT NULL,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY(session, key)) WITHOUT ROWID;
CREATE INDEX results_by_session ON results(session, deleted, id);
CREATE INDEX splits_by_attempt ON splits(attempt, id);
COMMIT;
