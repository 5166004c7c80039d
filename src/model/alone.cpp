// The entry point of sorobina_model_alone, which exists to be linked, never to be run.
int main() {
    return 0;
}
