#pragma once
// The procedure module that alone touches the settings database. Each procedure copies one table
// into the process-wide settings or writes them back; none takes arguments, returns anything or
// reports a failure: a failure ends the procedure quietly, keeping what it had already read.
// Only a caller that must not take a failed write for a success asks saved() afterwards.

#include <QString>
#include <functional>

namespace store {

class ACCDATA {
public:
    using AdminBoxHook = std::function<void(const QString& checkBoxName, int value)>;

    static void OPENDB();
    static void READUSER();
    static void SAVEPASSWORD();
    static void RESETPASSWORD();
    static void SAVEEULA();
    static void SAVESCHEDULE();
    // The schedule's 21 day columns only, for the factory reset: the weekend flag stays as stored,
    // also when a Null in the schedule stopped READSCHEDULE before it loaded the flag.
    static void SAVESCHEDULEDAYS();
    static void READSCHEDULE();
    static void READOPTIONS();
    static void SHOWOPTIONS();
    static void SAVEOPTIONS();
    static void SAVESHUTDOWN();
    static void SHOWENERGYSCHEDULE();
    static void SAVEENERGYSCHEDULE();
    static void READAVSCAN();
    static void SAVEAVSCAN();
    static void READDEFSCAN();
    static void SAVEDEFSCAN();

    // How the last writer procedure (SAVE*, RESETPASSWORD) ended: its row stored, its table found
    // without a row, or a write that was refused or had no database.
    enum class SaveOutcome { Saved, NoRow, Failed };
    static SaveOutcome lastSave();
    // Whether the last writer procedure stored its row.
    static bool saved();

    // The administration window lives above the store; it sets this to have its check boxes
    // ticked (1) or unticked (0) by name.
    static void setAdminBoxHook(AdminBoxHook hook);
};

}  // namespace store
