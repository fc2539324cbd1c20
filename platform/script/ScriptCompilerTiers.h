#pragma once
// Panel scripts are short UI glue: no tier compiles them, the interpreter
// runs them at speeds no user sees. The baseline compiler alone keeps a
// pool of compiled code and touches some 4 MB of its own code and data, and
// the optimising tiers another 3 MB of their compiler's code, the first time
// a script runs hot. Both loaders that can start the engine in this process
// (the script engine's and the web engine's) call this as their library
// loads; only the first call sets the options, since a second would write
// options a running engine has frozen. This process only: the web pages'
// process keeps every tier.

#include <jsc/jsc.h>

#include "platform/foundation/LazyLibrary.h"

template<class Table>
void turnOffScriptCompilerTiers(const Table& library)
{
    if (!LazyLibrary::firstTime("javascriptcore options"))
        return;
    library.jsc_options_set_boolean(JSC_OPTIONS_USE_JIT, FALSE);
    library.jsc_options_set_boolean(JSC_OPTIONS_USE_DFG, FALSE);
    library.jsc_options_set_boolean(JSC_OPTIONS_USE_FTL, FALSE);
}
