// The headers of files imported before, each with how its columns were
// read: the import asks once, and reads the same header the same way after.
#include "RecordRows.h"

std::optional<String> TRecordStore::RememberedMapping(const String &header)
{
    std::optional<String> mapping;
    Query([&](SQLite::Database &db) {
        SQLite::Statement select(db, "SELECT mapping FROM import_headers WHERE header = ?1");
        select.bind(1, header);
        if (select.executeStep())
            mapping = select.getColumn(0).getString();
    });
    return mapping;
}

void TRecordStore::RememberMapping(const String &header, const String &mapping)
{
    Change(true, [&](SQLite::Database &db) {
        SQLite::Statement keep(db, "INSERT INTO import_headers (header, mapping) VALUES (?1, ?2) "
                                   "ON CONFLICT (header) DO UPDATE SET mapping = excluded.mapping");
        keep.bind(1, header);
        keep.bind(2, mapping);
        keep.exec();
    });
}
