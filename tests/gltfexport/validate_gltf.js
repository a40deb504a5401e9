// Runs the Khronos glTF validator on each file named: prints every issue and exits 1 when any
// file has an error. Usage: node validate_gltf.js VALIDATOR_DIR FILE...
'use strict';
const fs = require('fs');
const path = require('path');

const validator = require(path.resolve(process.argv[2]));
const files = process.argv.slice(3);

async function validate(file) {
    const bytes = new Uint8Array(fs.readFileSync(file));
    const report = await validator.validateBytes(bytes, {
        uri: path.basename(file),
        maxIssues: 0,
        externalResourceFunction: (uri) =>
            new Promise((resolve, reject) => {
                fs.readFile(path.join(path.dirname(file), decodeURIComponent(uri)),
                            (error, data) => (error ? reject(error.toString())
                                                    : resolve(new Uint8Array(data))));
            }),
    });
    const kinds = ['error', 'warning', 'info', 'hint'];
    for (const message of report.issues.messages) {
        console.log(`${file}: ${kinds[message.severity]} ${message.code} ${message.pointer || ''}: ${message.message}`);
    }
    console.log(`${file}: ${report.issues.numErrors} errors, ${report.issues.numWarnings} warnings`);
    return report.issues.numErrors;
}

(async () => {
    let errors = 0;
    for (const file of files) errors += await validate(file);
    process.exit(errors > 0 ? 1 : 0);
})().catch((error) => {
    console.error(error);
    process.exit(2);
});
