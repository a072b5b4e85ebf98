/*
 * Holds the two fixed lists the data manager is built from: its table entries with their access
 * rules, and the form pages with the editor of each field. Both are built once, on the first call,
 * into function-local statics and handed out by reference, so a caller may keep the reference for
 * the life of the program. Small helpers turn C strings into entries and fields. The lookup
 * helpers fix which table, ID column and describing column each ID field takes its list from.
 */
#include "TableEntries.h"

namespace {

// othersMayEdit defaults to Never, so an entry that does not name it is read-only for logins below
// administrator.
TableEntry entry(const char* text, const char* table, const char* dataSet, bool othersMayView,
                 OthersMayEdit othersMayEdit = OthersMayEdit::Never) {
    return {QLatin1String(text), QLatin1String(table), QLatin1String(dataSet), othersMayView, othersMayEdit};
}

// A field defaults to a plain text box; its lookup members stay empty unless lookup() fills them.
FormField field(const char* column, FieldEditor editor = FieldEditor::Edit) {
    FormField result;
    result.column = QLatin1String(column);
    result.editor = editor;
    return result;
}

// The text defaults to empty, as in the Program lookup, which lists the IDs alone with no
// describing column.
FormField lookup(const char* column, const char* table, const char* id, const char* text = "") {
    FormField result = field(column, FieldEditor::Lookup);
    result.lookupTable = QLatin1String(table);
    result.lookupId = QLatin1String(id);
    result.lookupText = QLatin1String(text);
    return result;
}

// The column is a parameter because the Invoices page keeps its client ID in a column named
// Client.
FormField clients(const char* column = "ClientID") {
    return lookup(column, "Clients", "ClientID", "Name");
}
FormField projects() {
    return lookup("ProjectID", "Projects", "ProjectID", "Description");
}
FormField tasks() {
    return lookup("TaskID", "Tasks", "TaskID", "Description");
}
// Login fields name no table here: the window picks the source of its login list from the settings
// each time it is shown.
FormField logins() {
    return field("LoginID", FieldEditor::LoginList);
}

QList<FormPage> makePages() {
    using F = FieldEditor;
    // The four texts sit at positions 0 to 3, matching the BillingType values the row rules
    // accept.
    FormField billingType = field("BillingType", F::Choice);
    billingType.choices = {QStringLiteral("normal hours"), QStringLiteral("holiday hours"),
                           QStringLiteral("sick day hours"), QStringLiteral("overtime hours")};
    // The page order differs from the table list: Programs follows Time History and Work Groups
    // comes last, so a page number is never a table-list index. Archive, Users and Security have
    // no form page.
    return {
        {QStringLiteral("Clients"),
         QStringLiteral("Clients"),
         {field("ClientID"), field("Name"), field("Contact"), field("Address1"), field("Address2"), field("City"),
          field("State"), field("Country"), field("Postal"), field("EMail"), field("Web"), field("Phone"), field("Fax"),
          field("Active", F::CheckBox), field("Rate"), field("DepositHours")}},
        {QStringLiteral("Currencies"),
         QStringLiteral("Currencies"),
         {field("Currency"), field("Description"), field("Symbol"), field("ExchangeRate")}},
        {QStringLiteral("Estimates"),
         QStringLiteral("Estimate"),
         {field("EstID", F::ReadOnly), projects(), tasks(), field("EstHrs"), field("ActHrs"), clients(), logins(),
          field("EstCost"), field("ActCost"), field("EstStart", F::DatePicker), field("ActStart", F::DatePicker),
          field("EstFinish", F::DatePicker), field("ActFinish", F::DatePicker), field("Priority"), field("Status")}},
        {QStringLiteral("Expenses"),
         QStringLiteral("Expenses"),
         {field("ExpenseID", F::ReadOnly), logins(), projects(), tasks(), clients(), field("Invoice"),
          field("Description"), field("Amount"), field("ExpenseDate", F::DatePicker),
          lookup("Currency", "Currencies", "Currency", "Description")}},
        {QStringLiteral("Invoices"),
         QStringLiteral("Invoices"),
         {clients("Client"), field("Invoice"), field("Paid", F::CheckBox), field("InvoiceDate"), field("PaidDate")}},
        {QStringLiteral("Items"), QStringLiteral("Items"), {field("ItemID"), field("Description"), field("Cost")}},
        {QStringLiteral("Projects"),
         QStringLiteral("Projects"),
         {field("ProjectID"), field("Description"), field("Rate"), clients(), field("Active", F::CheckBox),
          field("DepositHours")}},
        {QStringLiteral("Tasks"),
         QStringLiteral("Tasks"),
         {field("TaskID"), field("Description"), field("Active", F::CheckBox), field("Rate"), projects(),
          field("Priority"), field("IssueDate"), field("CompleteDate")}},
        {QStringLiteral("Time History"),
         QStringLiteral("TimeHist"),
         {field("ID", F::ReadOnly), logins(), clients(), projects(), tasks(), field("StartTime"), field("EndTime"),
          field("Comments", F::Memo), field("Invoice"), field("Synch", F::CheckBox), field("Printed", F::CheckBox),
          field("Billable", F::CheckBox), lookup("Item", "Items", "ItemID", "Description"), field("NumItems"),
          billingType}},
        {QStringLiteral("Programs"), QStringLiteral("Programs"), {field("Program"), field("Rate")}},
        {QStringLiteral("Program Time"),
         QStringLiteral("ProgramTime"),
         {field("ID", F::ReadOnly), logins(), lookup("Program", "Programs", "Program"), field("StartTime"),
          field("EndTime"), field("Invoice")}},
        {QStringLiteral("User Clients"), QStringLiteral("UserClients"), {logins(), clients(), field("Rate")}},
        {QStringLiteral("User Projects"), QStringLiteral("UserProjects"), {logins(), projects(), field("Rate")}},
        {QStringLiteral("User Tasks"), QStringLiteral("UserTasks"), {logins(), tasks(), field("Rate")}},
        {QStringLiteral("Work Groups"), QStringLiteral("WorkGrp"), {field("WorkGroup"), field("LoginID")}},
    };
}

} // namespace

const QList<TableEntry>& TableEntries() {
    using E = OthersMayEdit;
    // The order is part of the interface: ClientsEntry, TimeHistoryEntry, ArchiveEntry,
    // SecurityEntry and SqlFileEntry index into it as 0, 8, 9, 17 and 18, so moving an entry
    // breaks those constants. The SQL File entry alone has an empty table, and loops that need a
    // table skip it by that test.
    static const QList<TableEntry> entries{
        entry("Clients", "Clients", "tblClients", false),
        entry("Currencies", "Currencies", "tblCurrencies", true),
        entry("Estimates", "Estimate", "tblEstimates", false),
        entry("Expenses", "Expenses", "tblExpenses", true),
        entry("Invoices", "Invoices", "tblInvoices", true),
        entry("Items", "Items", "tblItems", true),
        entry("Projects", "Projects", "tblProjects", false),
        entry("Tasks", "Tasks", "tblTasks", false),
        entry("Time History", "TimeHist", "tblHist", true, E::UnlessDataReadOnly),
        entry("Time History Archive", "Archive", "tblArchive", true, E::UnlessDataReadOnly),
        entry("Programs", "Programs", "tblPrograms", false),
        entry("Program Time", "ProgramTime", "tblProgramTime", true),
        entry("Work Groups", "WorkGrp", "tblWGrp", true),
        entry("User Clients", "UserClients", "tblUserClients", false),
        entry("User Projects", "UserProjects", "tblUserProjects", false),
        entry("Users", "Users", "tblUsers", false),
        entry("User Tasks", "UserTasks", "tblUserTasks", false),
        entry("Security", "Security", "tblSecure", false, E::NotSwitched),
        entry("SQL File", "", "Qry1", false),
    };
    return entries;
}

const QList<FormPage>& FormPages() {
    // The pages are built on the first call, and every later call returns the same list.
    static const QList<FormPage> pages = makePages();
    return pages;
}
