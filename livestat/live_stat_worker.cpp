/*
 * Takes one criteria row of one device from the records, checks it against the outside world and
 * writes what came of it back. MakeLiveStatJob copies the device, the criteria row and the jack
 * candidates; RunLiveStatRow hands that copy to a RowCheck, which talks to the network, registry
 * and files through LiveProbes. RowCheck changes its own copy of the device and notes each change
 * in a LiveStatOutcome as well. ApplyLiveStatOutcome then finds the record again by id and writes
 * just the members that the outcome sets, so the record array may be reordered or replaced between
 * the two calls.
 */
#include "livestat/live_stat_worker.h"

#include <exception>
#include <string>
#include <vector>

#include "livestat/criteria.h"
#include "livestat/field_macros.h"
#include "livestat/pattern_matcher.h"
#include "livestat/regex.h"
#include "platform/registry_store.h"

namespace {

// A blank outside double quotes ends a token; the quotes themselves are dropped.
std::vector<CString> HostTokens(std::string_view argument)
{
    std::vector<CString> tokens;
    std::string token;
    // An unclosed quote runs to the end of the argument. For example, "my host" b with the quotes
    // gives the tokens my host and b.
    bool quoted = false;
    for (char ch : argument) {
        if (ch == '"') {
            quoted = !quoted;
        } else if (ch == ' ' && !quoted) {
            // Runs of blanks and an empty pair of quotes leave the token empty, and an empty token
            // must not reach a probe.
            if (!token.empty())
                tokens.emplace_back(token);
            token.clear();
        } else {
            token += ch;
        }
    }
    if (!token.empty())
        tokens.emplace_back(token);
    return tokens;
}

// SNMP words split at runs of blanks; quotes are ordinary characters here.
std::vector<CString> BlankSeparatedWords(std::string_view argument)
{
    std::vector<CString> words;
    std::size_t i = 0;
    while (i < argument.size()) {
        while (i < argument.size() && argument[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < argument.size() && argument[i] != ' ')
            ++i;
        // Trailing blanks bring a last pass in which start is already the end of the argument; the
        // test keeps that from adding an empty word.
        if (i > start)
            words.emplace_back(argument.substr(start, i - start));
    }
    return words;
}

CString KindName(int type)
{
    CString name = GetDeviceTypeName(type);
    return name.IsEmpty() ? CString("unknown kind") : name;
}

// One check, used once. The job, criteria, probes, flags, clock and outcome are held by reference,
// so they must outlive the object. A command reports through m_result, m_executed, m_failed and
// m_testPending; ApplyToCopy alone turns these into a live state, a field text or a flag.
class RowCheck {
public:
    RowCheck(const LiveStatJob& job, const CHardware& criteria, LiveProbes& probes,
             const LiveStatRunFlags& flags, const platform::Clock& clock, LiveStatOutcome& outcome)
        : m_job(job), m_criteria(criteria), m_probes(probes), m_flags(flags), m_clock(clock),
          m_outcome(outcome), m_device(job.device), m_row(job.row)
    {
        // "On" makes a match mean on and a miss mean off. Other conditions, "On/Off" included,
        // make a match mean off and a miss mean on. MatchToJack may replace either state later.
        const bool on = m_criteria.m_strComment == "On";
        m_matchState = on ? LIVESTAT_ON : LIVESTAT_OFF;
        m_noMatchState = on ? LIVESTAT_OFF : LIVESTAT_ON;
    }

    // The order matters: TestValue may still empty the result and turn success into failure, so it
    // has to run before ApplyToCopy. A command that leaves m_executed false changes neither state,
    // field nor flag.
    void Run()
    {
        RunCommand();
        if (m_testPending)
            TestValue();
        if (m_executed)
            ApplyToCopy();
    }

private:
    // Row 0 decides the live state itself, so ExceptRowZero lets it run whatever the state is now,
    // while field rows wait for the state their condition names.
    enum class Gate { None, ExceptRowZero, Always };

    const CString& Condition() const { return m_criteria.m_strComment; }

    // m_matchState doubles as the state a row asks for: with "On" a field row runs while the
    // device is LIVESTAT_ON, with "Off" while it is LIVESTAT_OFF. "On/Off" runs in either, and
    // also when the state is neither of the two.
    bool PassesGate(Gate gate) const
    {
        if (gate == Gate::None)
            return true;
        if (gate == Gate::ExceptRowZero && m_row == 0)
            return true;
        return Condition() == "On/Off" || m_device.m_nLiveStat == m_matchState;
    }

    // Chooses the command by exact name and applies the row rules: Ping and the jack match serve
    // row 0 only, the logon query and the name lookups field rows only, the rest both. An unknown
    // command falls through with m_executed false, so the row stays as it is.
    void RunCommand()
    {
        const CString& command = m_criteria.m_strName;
        const bool fieldRow = m_row != 0;
        if (command == kCmdPing) {
            if (!fieldRow)
                Ping();
        } else if (command == kCmdRegistry) {
            if (PassesGate(Gate::ExceptRowZero))
                Registry();
        } else if (command == kCmdWhosLogon) {
            if (fieldRow && PassesGate(Gate::Always))
                WhosLogon();
        } else if (command == kCmdNsLookup || command == kCmdNsLookupReverse) {
            if (fieldRow && PassesGate(Gate::Always))
                NsLookup(command == kCmdNsLookupReverse);
        } else if (command == kCmdSearchTextFile || command == kCmdSearchForFile) {
            if (PassesGate(Gate::ExceptRowZero))
                SearchCommand(command == kCmdSearchForFile);
        } else if (command == kCmdSnmpGet) {
            if (PassesGate(Gate::ExceptRowZero))
                SnmpGet();
        } else if (command == kCmdSetValue) {
            if (PassesGate(Gate::Always)) {
                // Setting a value cannot fail, so a row with a flag also gets the flag value of
                // the criteria.
                m_executed = true;
                m_result = Argument(MacroValueRule::Any).text;
            }
        } else if (command == kCmdMatchToJack) {
            if (!fieldRow)
                MatchToJack();
        }
    }

    // The rule decides which field values may be put into the text. Callers that pass a path or
    // file rule must look at refused before they use the text.
    MacroExpansion Argument(MacroValueRule rule) const
    {
        return ExpandFieldMacros(m_criteria.m_strIP, m_device, false, rule);
    }

    // Empty for row 0, which has no field.
    CString FieldText() const
    {
        const CString* field = LiveStatRowField(m_device, m_row);
        return field ? *field : CString();
    }

    void Notice(const CString& key, const CString& text)
    {
        m_outcome.notices.push_back({key, text});
    }

    // The key names record and row, so refusals for two devices stay apart. Pattern notices are
    // keyed by the expression instead, and share that key across the devices that use it.
    void RefusalNotice(const char* why)
    {
        CString key;
        key.Format("refused:%d:%d", m_job.recordId, m_row);
        CString text;
        text.Format("Live Stat did not check row %d of %s record %d: %s", m_row,
                    KindName(m_device.m_nType).c_str(), m_job.recordId, why);
        Notice(key, text);
    }

    void PatternNotice(const CString& pattern, const CString& problem)
    {
        CString text;
        text.Format("Live Stat: the expression of %s criteria row %d matches nothing: %s",
                    KindName(m_device.m_nType).c_str(), m_row, problem.c_str());
        Notice("regex:" + pattern, text);
    }

    // A line or name on which the expression ran into a matching limit: it
    // counted as not matching and the search went on.
    void LimitNotice(const CString& pattern, const CString& problem)
    {
        CString text;
        text.Format("Live Stat: the expression of %s criteria row %d ran into a matching limit; "
                    "such a line counts as not matching: %s",
                    KindName(m_device.m_nType).c_str(), m_row, problem.c_str());
        Notice("regex:" + pattern, text);
    }

    void LineCutNotice()
    {
        const CString kind = KindName(m_device.m_nType);
        CString key;
        key.Format("line-cut:%s:%d", kind.c_str(), m_row);
        CString text;
        text.Format("Live Stat: a line of the file that %s criteria row %d searches is longer than 1 MiB; "
                    "only its first 1 MiB was matched",
                    kind.c_str(), m_row);
        Notice(key, text);
    }

    void Ping()
    {
        // Counts as failed until a host answers, so an argument without hosts gives the no-match
        // state. One answer is enough: with hosts a and b, a silent a and an answering b make a
        // match.
        m_executed = true;
        m_failed = true;
        for (const CString& token : HostTokens(Argument(MacroValueRule::Any).text.view())) {
            if (m_probes.Ping(token)) {
                m_failed = false;
                return;
            }
        }
        // Asked only after no host answered, so a silent network and an unavailable ping can be
        // told apart; the state still becomes the no-match state.
        const CString reason = m_probes.PingUnavailableReason();
        if (!reason.IsEmpty())
            Notice("icmp-unavailable", reason);
    }

    void Registry()
    {
        const MacroExpansion path = Argument(MacroValueRule::RegistryPath);
        if (path.refused) {
            RefusalNotice("a field value may not go into a registry path");
            return;
        }
        // A value that cannot be read leaves m_executed false, so state and field stay. SnmpGet
        // differs: there a missing value counts as a failed check.
        if (std::optional<CString> value = m_probes.ReadRegistryValue(path.text, m_job.hostName)) {
            m_executed = true;
            m_result = *value;
            m_testPending = true;
        }
    }

    void WhosLogon()
    {
        const CString& host = m_device.m_strName.IsEmpty() ? m_device.m_strIP : m_device.m_strName;
        // The host becomes part of a "\\\\" name below, so it is checked first. A device with
        // neither name nor address is passed over without a notice.
        if (!platform::RegistryStore::IsValidComputerName(host.view())) {
            if (!host.IsEmpty())
                RefusalNotice("the computer is no host name or address");
            return;
        }
        const std::optional<LoggedOnUsers> users = m_probes.GetLogonUsers("\\\\" + host);
        if (!users)
            return;
        const CString field = FieldText();
        // With three users of whom ann is first the field becomes ann(3); with ann alone it is
        // just ann.
        if (users->count > 0) {
            m_result = users->firstUser;
            if (users->count > 1) {
                CString count;
                count.Format("(%d)", users->count);
                m_result += count;
            }
        } else if (field.GetAt(0) == '[') {
            return;
        } else {
            m_result = "[" + field + "]";
        }
        m_executed = true;
    }

    void NsLookup(bool reverse)
    {
        m_executed = true;
        // Without any token the loop does not run, and the field keeps its text without counting
        // as failed.
        m_result = FieldText();
        for (const CString& token : HostTokens(Argument(MacroValueRule::Any).text.view())) {
            // Each token starts afresh, so the last one decides the result. A name in a reverse
            // lookup, or a dotted address in a forward one, is not looked up and counts as failed.
            m_result.Empty();
            m_failed = true;
            const std::optional<Ipv4Address> dotted = ParseIpv4(token);
            if (reverse && dotted) {
                if (std::optional<CString> name = m_probes.LookupAddress(*dotted)) {
                    m_result = *name;
                    m_failed = false;
                }
            } else if (!reverse && !dotted) {
                const std::optional<Ipv4Address> address = m_probes.LookupName(token);
                if (address && address->ToHostOrder() != 0) {
                    m_result = address->ToString();
                    m_failed = false;
                }
            }
        }
    }

    void SnmpGet()
    {
        m_executed = true;
        const std::vector<CString> words = BlankSeparatedWords(Argument(MacroValueRule::Any).text.view());
        std::optional<CString> value;
        // Fewer than three words fail without a request; words after the third are ignored.
        if (words.size() >= 3)
            value = m_probes.SnmpGet(words[0], words[1], words[2]);
        if (value) {
            m_result = *value;
            m_testPending = true;
        } else {
            m_result.Empty();
            m_failed = true;
        }
    }

    void MatchToJack()
    {
        // Looks for another use of the same jack among the candidates copied into the job,
        // skipping markers and jacks. The first that fits, in record order, lends its live state.
        m_executed = true;
        const CString& jack = m_device.m_strJack;
        if (!jack.IsEmpty()) {
            for (const JackCandidate& candidate : m_job.jackCandidates) {
                const int type = candidate.type;
                if (type > 1 && type != HWTYPE_MARKER && type != HWTYPE_MISC_OFFSET + HWTYPE_JACK &&
                    type != HWTYPE_MISC_OFFSET + HWTYPE_MARKER && candidate.jack == jack) {
                    // ApplyToCopy writes m_matchState on success, so putting the candidate's state
                    // here is what carries it over to this device.
                    m_matchState = candidate.liveState;
                    return;
                }
            }
        }
        // With no jack or no partner nothing is known about the device, so the miss gives
        // LIVESTAT_UNKNOWN rather than on or off.
        m_noMatchState = LIVESTAT_UNKNOWN;
        m_failed = true;
    }

    // The argument could not be used: a field row keeps its text.
    void FailKeepingField()
    {
        // The result equals the present field, so ApplyToCopy sees no change of text; the flag, or
        // the live state for row 0, still takes its no-match value.
        m_result = FieldText();
        m_failed = true;
    }

    // Searches for a file by name or for text inside one file. A refused argument returns before
    // m_executed is set and so changes nothing, whereas an unusable path or expression counts as a
    // miss.
    void SearchCommand(bool byName)
    {
        const MacroExpansion argument =
            Argument(byName ? MacroValueRule::FileSpec : MacroValueRule::FilePath);
        if (argument.refused) {
            RefusalNotice(byName ? "a field value may not go into a file specification"
                                 : "a field value may not go into a file path");
            return;
        }
        m_executed = true;
        CString path = argument.text;
        CString expression = ExpandFieldMacros(m_criteria.m_strMAC, m_device, true);
        // An empty path is the signal for failure further down, so a rejected expression clears
        // the path too.
        if (IsRejectedExpression(expression.view())) {
            expression.Empty();
            path.Empty();
        }
        expression = LowerCaseExpression(expression.view());

        // Path and expression are built from device fields, so a device changed since the base may
        // now mean another search. Forgetting the file times of all rows makes their files be
        // searched again; the outcome repeats this for the record.
        if (!byName && m_device.m_tModified > m_device.m_tTextSearchBase) {
            m_device.m_tTextSearchBase = m_device.m_tModified;
            m_device.m_tRowFile.fill(CTime());
            m_outcome.rowFilesCleared = true;
            m_outcome.textSearchBase = m_device.m_tTextSearchBase;
        }
        // The criteria has an expression, but its macros expanded to nothing. Searching with it
        // would no longer restrict anything, so it counts as a miss; a criteria without an
        // expression goes on.
        if (!m_criteria.m_strMAC.IsEmpty() && (expression.IsEmpty() || expression == "^"))
            path.Empty();
        if (path.IsEmpty()) {
            FailKeepingField();
            return;
        }

        std::optional<CTime> fileTime;
        if (byName) {
            if (!m_probes.AnyFileMatches(path)) {
                FailKeepingField();
                return;
            }
        } else {
            fileTime = m_probes.FileModificationTime(path);
            if (!fileTime) {
                FailKeepingField();
                return;
            }
            // The file is unchanged since this row last searched it, so the earlier result stands.
            // m_executed was set above and must be taken back, or ApplyToCopy would write an empty
            // result.
            if (*fileTime == m_device.m_tRowFile[std::size_t(m_row)]) {
                m_executed = false;
                return;
            }
        }

        TextSearchResult found;
        CompiledRegex compiled(expression.view());
        if (compiled.IsValid()) {
            const TextSearchRequest request{path, m_criteria.m_strUsername, m_criteria.m_nLiveStat,
                                            m_row, expression, byName};
            found = m_probes.Search(request, m_flags);
        } else if (compiled.Failure()) {
            PatternNotice(expression, compiled.Failure()->message);
        }
        if (!found.patternProblem.IsEmpty())
            LimitNotice(expression, found.patternProblem);
        if (found.lineCut)
            LineCutNotice();

        // A search cut short by switching Live Stat off says nothing about the
        // file: the state stays and the file is searched again next time.
        if (found.end == TextSearchEnd::Stopped) {
            if (m_row == 0)
                m_executed = false;
            m_result.Empty();
            m_failed = true;
            return;
        }
        // The time was read before the search, so a file written during it shows a newer time and
        // is searched again. A search by name has no time to store.
        if (fileTime) {
            m_device.m_tRowFile[std::size_t(m_row)] = *fileTime;
            m_outcome.rowFile = *fileTime;
        }
        if (found.end == TextSearchEnd::Found) {
            m_result = found.text;
        } else {
            m_result.Empty();
            m_failed = true;
        }
    }

    // The "Returns Match =" test of a value that "Registry" or "SNMPGet" read.
    void TestValue()
    {
        const CString expression = ExpandFieldMacros(m_criteria.m_strMAC, m_device, true);
        // The same refusals as in SearchCommand: a forbidden first character, or an expression
        // whose macros left nothing or a bare "^".
        const bool rejected =
            IsRejectedExpression(expression.view()) ||
            (!m_criteria.m_strMAC.IsEmpty() && (expression.IsEmpty() || expression == "^"));
        if (!rejected) {
            const CString lowered = LowerCaseExpression(expression.view());
            std::optional<RegexFailure> failure;
            // A match keeps the value that was read as the result; anything else empties it and
            // counts as a miss.
            if (CPatternMatcher().Match(m_result, lowered, &failure))
                return;
            if (failure)
                PatternNotice(lowered, failure->message);
        }
        m_result.Empty();
        m_failed = true;
    }

    // Keeps the copy and the outcome in step. Changes to file times or to the search base alone do
    // not come through here, so they do not count as a change.
    void MarkChanged(CTime now)
    {
        m_device.m_tModified = now;
        m_outcome.modified = now;
        m_outcome.changed = true;
    }

    void ApplyToCopy()
    {
        // Read once, so that the search base and the modification time set for row 0 are equal;
        // two readings could leave the device looking modified after its base.
        const CTime now = m_clock.Now();
        if (m_row == 0) {
            const int state = m_failed ? m_noMatchState : m_matchState;
            if (m_device.m_nLiveStat == state)
                return;
            m_device.m_nLiveStat = state;
            m_outcome.liveState = state;
            // A live-state change alone does not make the text files be
            // searched again: the base moves along when it was current.
            if (m_device.m_tModified == m_device.m_tTextSearchBase) {
                // Has to happen before MarkChanged, which overwrites the modification time
                // compared here.
                m_device.m_tTextSearchBase = now;
                m_outcome.textSearchBase = now;
            }
            MarkChanged(now);
            return;
        }
        CString* field = LiveStatRowField(m_device, m_row);
        if (!field)
            return;
        // Writing only a different text keeps the modification time still. A changed field does
        // not move the search base along, so the next text search of this device drops its stored
        // file times.
        if (*field != m_result) {
            *field = m_result;
            m_outcome.fieldText = m_result;
            MarkChanged(now);
        }
        bool* flag = LiveStatRowFlag(m_device, m_row);
        if (!flag)
            return;
        // The criteria's flag is the value for a match, and a miss gives its opposite: with
        // m_bReminder false, a miss sets the device flag to true.
        const bool flagValue = m_criteria.m_bReminder;
        const bool wanted = m_failed ? !flagValue : flagValue;
        if (*flag == wanted)
            return;
        *flag = wanted;
        m_outcome.flag = wanted;
        MarkChanged(now);
        // Equal flags returned above, so the reminder time is set only when the to-do flag goes
        // from false to true, not on each check that finds it set.
        if (m_row == CRITERIA_ROW_TODO && wanted)
            m_outcome.reminder = COleDateTime(now);
    }

    const LiveStatJob& m_job;
    const CHardware& m_criteria;
    LiveProbes& m_probes;
    const LiveStatRunFlags& m_flags;
    const platform::Clock& m_clock;
    LiveStatOutcome& m_outcome;
    // A copy of the job's device: the job itself stays unchanged while the check updates times,
    // state and texts here.
    CHardware m_device;
    const int m_row;

    CString m_result;
    // False means the check has nothing to say; m_failed counts only when this is true.
    bool m_executed = false;
    bool m_failed = false;
    bool m_testPending = false;
    int m_matchState = LIVESTAT_OFF;
    int m_noMatchState = LIVESTAT_ON;
};

// Names the slot, record and row but sets no change, so applying it leaves the record as it was.
LiveStatOutcome EmptyOutcome(const LiveStatJob& job)
{
    LiveStatOutcome outcome;
    outcome.slotIndex = job.slotIndex;
    outcome.recordId = job.recordId;
    outcome.recordIndex = job.recordIndex;
    outcome.row = job.row;
    return outcome;
}

} // namespace

int FindObjectIndex(const RecordArray& records, int recordId, int indexHint)
{
    // Null entries and records that are no objects do not count, even if their id fits.
    const auto holds = [&](std::size_t i) {
        return records[i] && IsObject(records[i]->m_nType) && records[i]->m_nRecID == recordId;
    };
    // The hint may come from an array since replaced, so both its range and the record it points
    // to are checked before it is trusted over a scan.
    if (indexHint >= 0 && std::size_t(indexHint) < records.size() && holds(std::size_t(indexHint)))
        return indexHint;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (holds(i))
            return int(i);
    return -1;
}

std::optional<LiveStatJob> MakeLiveStatJob(const RecordArray& records, CriteriaIndex& criteriaIndex, int recordId,
                                           int indexHint, int row, const CString& hostName)
{
    const int index = FindObjectIndex(records, recordId, indexHint);
    if (index < 0)
        return std::nullopt;
    LiveStatJob job;
    job.recordId = recordId;
    job.recordIndex = index;
    job.row = row;
    job.device = *records[std::size_t(index)];
    job.hostName = hostName;
    // Without criteria for this type and row the job is still returned, and RunLiveStatRow answers
    // it with an empty outcome.
    if (const CHardware* criteria = criteriaIndex.Find(records, job.device.m_nType, row)) {
        job.criteria = *criteria;
        const CString& jack = job.device.m_strJack;
        // Only the jack match needs other records. Their type, jack and live state are copied now,
        // so the check sees them as they were when the job was made.
        if (criteria->m_strName == kCmdMatchToJack && !jack.IsEmpty()) {
            for (const auto& record : records)
                if (record && record->m_strJack == jack)
                    job.jackCandidates.push_back({record->m_nType, record->m_strJack, record->m_nLiveStat});
        }
    }
    return job;
}

namespace {

// One table for const and non-const devices; the return type follows the constness of the device.
// Rows 7 to 11 must stay in line with LiveStatRowFlag, which pairs each text with its flag.
template <class Device>
auto RowField(Device& device, int row) -> decltype(&device.m_strName)
{
    switch (row) {
    case 1: return &device.m_strName;
    case 2: return &device.m_strIP;
    case 3: return &device.m_strUsername;
    case 4: return &device.m_strMAC;
    case 5: return &device.m_strJack;
    case 6: return &device.m_strComment;
    case 7: return &device.m_strSlashText;
    case 8: return &device.m_strBackslashText;
    case 9: return &device.m_strDashText;
    case 10: return &device.m_strPipeText;
    case 11: return &device.m_strToDo;
    default: return nullptr;
    }
}

} // namespace

const CString* LiveStatRowField(const CHardware& device, int row)
{
    return RowField(device, row);
}

CString* LiveStatRowField(CHardware& device, int row)
{
    return RowField(device, row);
}

bool* LiveStatRowFlag(CHardware& device, int row)
{
    switch (row) {
    case 7: return &device.m_bDrawSlash;
    case 8: return &device.m_bDrawBackslash;
    case 9: return &device.m_bDrawDash;
    case 10: return &device.m_bDrawPipe;
    case 11: return &device.m_bReminder;
    default: return nullptr;
    }
}

bool IsProtectedRowField(const CHardware& device, int row)
{
    const CString* field = LiveStatRowField(device, row);
    // The length test keeps a single ">" from counting. Row 0 has no field and so is not
    // protected.
    return field && field->GetLength() >= 2 && field->Right(2) == ">>";
}

bool IsRejectedExpression(std::string_view expression)
{
    // For example, "^^*x" is rejected and "^ab*" is not. An empty expression or one of only "^"
    // passes here; the callers deal with those.
    const std::size_t first = expression.find_first_not_of('^');
    return first != std::string_view::npos &&
           std::string_view("$*?+|{").find(expression[first]) != std::string_view::npos;
}

CString LowerCaseExpression(std::string_view expression)
{
    std::string out;
    out.reserve(expression.size());
    for (std::size_t i = 0; i < expression.size(); ++i) {
        const char ch = expression[i];
        // Both characters are copied and the second is skipped, so "\\SAB" keeps its S and ends in
        // ab. A lone backslash at the end is copied like any other character.
        if (ch == '\\' && i + 1 < expression.size()) {
            out += ch;
            out += expression[++i];
        } else {
            out += ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
        }
    }
    return CString(std::move(out));
}

LiveStatOutcome RunLiveStatRow(const LiveStatJob& job, LiveProbes& probes,
                               const LiveStatRunFlags& flags, const platform::Clock& clock) noexcept
{
    try {
        LiveStatOutcome outcome = EmptyOutcome(job);
        // The row bounds must hold before RowCheck runs, since it uses the row as an index into
        // the file times.
        if (!job.criteria || job.row < 0 || job.row >= CRITERIA_ROWS ||
            IsProtectedRowField(job.device, job.row))
            return outcome;
        RowCheck(job, *job.criteria, probes, flags, clock, outcome).Run();
        return outcome;
    } catch (const std::exception& error) {
        // Starts from an empty outcome again, so changes noted before the exception are not
        // applied in part.
        LiveStatOutcome outcome = EmptyOutcome(job);
        // Building the notice allocates and may throw as well; in this noexcept function that
        // would end the program, so the notice is given up instead.
        try {
            CString key;
            key.Format("failed:%d:%d", job.recordId, job.row);
            CString text;
            text.Format("Live Stat: the check of row %d of record %d failed: %s", job.row,
                        job.recordId, error.what());
            outcome.notices.push_back({key, text});
        } catch (...) {
        }
        return outcome;
    } catch (...) {
        return EmptyOutcome(job);
    }
}

bool ApplyLiveStatOutcome(RecordArray& records, const LiveStatOutcome& outcome)
{
    const int index = FindObjectIndex(records, outcome.recordId, outcome.recordIndex);
    if (index < 0 || outcome.row < 0 || outcome.row >= CRITERIA_ROWS)
        return false;
    CHardware& device = *records[std::size_t(index)];
    // Clearing comes before the new file time is stored; the other way round the time just found
    // would be lost and the file searched again.
    if (outcome.rowFilesCleared)
        device.m_tRowFile.fill(CTime());
    if (outcome.textSearchBase)
        device.m_tTextSearchBase = *outcome.textSearchBase;
    if (outcome.rowFile)
        device.m_tRowFile[std::size_t(outcome.row)] = *outcome.rowFile;
    if (outcome.liveState)
        device.m_nLiveStat = *outcome.liveState;
    // Only members the check set are written, so edits made to other members of the record in the
    // meantime survive.
    if (outcome.fieldText)
        if (CString* field = LiveStatRowField(device, outcome.row))
            *field = *outcome.fieldText;
    if (outcome.flag)
        if (bool* flag = LiveStatRowFlag(device, outcome.row))
            *flag = *outcome.flag;
    if (outcome.reminder)
        device.m_dtReminder = *outcome.reminder;
    if (outcome.modified)
        device.m_tModified = *outcome.modified;
    return outcome.changed;
}
