#pragma once
// The host's portable native commands, wired to the credential store, the token renewal and
// the URL opener.

#include "core/command_table.hpp"
#include "core/credential_store.hpp"
#include "core/token_refresh.hpp"
#include "core/url_opener.hpp"

namespace velmirano {

/// Registers `store_auth_data`, `get_auth_data`, `is_authenticated`, `clear_auth_data`,
/// `update_access_token`, `refresh_access_token` and `open_url` into `table`. Argument keys are
/// camelCase (`token`, `refreshToken`, `user`, `url`). `store` must outlive the table; the
/// handlers block (file, network, opener), so the caller runs them on worker threads.
void register_credential_commands(CommandTable& table, CredentialStore& store,
                                  RefreshSettings refresh, UrlOpener opener);

}  // namespace velmirano
