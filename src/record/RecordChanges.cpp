// The changes of a person's results beyond a delete: one or many kept, one
// corrected, one put back.
#include "RecordErrors.h"
#include "RecordRows.h"

#include <algorithm>
#include <tuple>

namespace {

// Whether a result at time a and one at time b of the same day are of one
// moment: the same time, or either with none known (00:00:00, a day alone).
bool sameMoment(const String &a, const String &b)
{
    return a == b || a.compare(11, String::npos, "00:00:00") == 0 || b.compare(11, String::npos, "00:00:00") == 0;
}

// Marks with 1 in ids each result of records, which are in order of time,
// that is not identical to one marked before it (the same day, height and
// weight, and the same moment by sameMoment), and with 0 each that is;
// returns how many are marked. Only a run of the same day can hold one
// identical to another, and a long run (a file of dates without times) is
// sorted by its figures, then by its place, rather than compared pair by
// pair; within a group of the same figures the results are taken in the
// file's order, as keeping them one by one would.
int markFirsts(const std::vector<TRecord> &records, std::vector<long long> &ids)
{
    int firsts = 0;
    std::vector<std::size_t> run;
    for (std::size_t start = 0, end = 0; start < records.size(); start = end) {
        for (end = start + 1; end < records.size() && records[end].TakenAt.compare(0, 10, records[start].TakenAt, 0, 10) == 0;)
            ++end;
        run.clear();
        for (std::size_t i = start; i < end; ++i)
            run.push_back(i);
        const auto figures = [&](std::size_t i) {
            return std::make_tuple(records[i].HeightTenths, records[i].WeightTenths, i);
        };
        std::sort(run.begin(), run.end(), [&](std::size_t a, std::size_t b) { return figures(a) < figures(b); });
        for (std::size_t group = 0, next = 0; group < run.size(); group = next) {
            for (next = group + 1; next < run.size() && records[run[next]].HeightTenths == records[run[group]].HeightTenths
                                   && records[run[next]].WeightTenths == records[run[group]].WeightTenths;)
                ++next;
            for (std::size_t k = group; k < next; ++k) {
                bool repeat = false;
                for (std::size_t j = group; j < k && !repeat; ++j)
                    repeat = ids[run[j]] != 0 && sameMoment(records[run[j]].TakenAt, records[run[k]].TakenAt);
                ids[run[k]] = repeat ? 0 : 1;
                firsts += !repeat;
            }
        }
    }
    return firsts;
}

} // namespace

int TRecordStore::KeepMany(long long personId, std::vector<TRecord> &records)
{
    if (records.empty())
        return 0;
    // The ids are given out only once the whole transaction has committed,
    // so that after a failure none of them claims a result kept.
    std::vector<long long> ids(records.size(), 0);
    int kept = 0;
    Change(true, [&](SQLite::Database &db) {
        RequirePerson(db, personId, path_);
        TNewResults results(db, personId);
        // Results put in order, where the person has none of the days of
        // their span (a first import, or one of later months), can only
        // repeat one another, and only within a run of the same day: they are told
        // apart here and inserted many at once, without a look-up each.
        const auto earlier = [](const TRecord &a, const TRecord &b) { return a.TakenAt < b.TakenAt; };
        if (std::is_sorted(records.begin(), records.end(), earlier)
            && !results.AnyBetween(records.front().TakenAt.substr(0, 10), records.back().TakenAt.substr(0, 10) + "~")) {
            kept = markFirsts(records, ids);
            results.InsertMarked(records, ids);
            return;
        }
        for (std::size_t i = 0; i < records.size(); ++i)
            if ((ids[i] = results.Keep(records[i])) != 0)
                ++kept;
    });
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].Id = ids[i];
    return kept;
}

bool TRecordStore::Update(long long personId, const TRecord &record)
{
    int changed = 0;
    Change(false, [&](SQLite::Database &db) {
        SQLite::Statement update(db, "UPDATE results SET (taken_at, height_tenths, weight_tenths, age_years, "
                                     "age_months, sex, waist_tenths) = (?2, ?3, ?4, ?5, ?6, ?7, ?8) "
                                     "WHERE person_id = ?1 AND id = ?9");
        BindInteger(update, 1, personId);
        BindResult(update, 2, record);
        BindInteger(update, 2 + kResultFields, record.Id);
        changed = update.exec();
    });
    return changed > 0;
}

void TRecordStore::Restore(long long personId, const TRecord &record)
{
    Verify(record.Id > 0, "TRecordStore::Restore puts back a result that was kept: give it its Id");
    Change(true, [&](SQLite::Database &db) {
        RequirePerson(db, personId, path_);
        SQLite::Statement taken(db, "SELECT 1 FROM results WHERE id = ?1");
        BindInteger(taken, 1, record.Id);
        if (taken.executeStep())
            throw ERecordError(record.TakenAt.substr(0, 16) + " 的紀錄已在紀錄檔「" + path_ + "」裡，不必再復原。");
        InsertResult(db, personId, record, record.Id);
    });
}

void OrderForKeeping(std::vector<TRecord> &records)
{
    const auto later = [](const TRecord &a, const TRecord &b) { return a.TakenAt > b.TakenAt; };
    if (std::is_sorted(records.begin(), records.end(), later))
        std::reverse(records.begin(), records.end());
    const auto earlier = [](const TRecord &a, const TRecord &b) { return a.TakenAt < b.TakenAt; };
    if (std::is_sorted(records.begin(), records.end(), earlier))
        return;
    // The places are sorted rather than the results, with the place as the
    // last key to keep equal times in their order: a stable sort of the
    // results would borrow room for all of them, as much again as a long
    // import holds. Each result is then moved once, round the cycles of
    // the order.
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = records[a].TakenAt.compare(records[b].TakenAt);
        return c < 0 || (c == 0 && a < b);
    });
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        TRecord held = std::move(records[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            records[at] = std::move(records[from]);
            order[at] = at;
            at = from;
        }
        records[at] = std::move(held);
        order[at] = at;
    }
}
